/*
 * Carries out the game on the plain state: each Tick turns the serpent by the held keys, shifts
 * and redraws it, then checks walls, body and food. Eating scores, may advance the level, places
 * food off the serpent and grows it; GameOver stops ticks and makes the game due for the table.
 */
#include "core/game/Rules.h"

#include "core/game/Captions.h"
#include "core/game/Texts.h"

namespace veltrix {

namespace {

// Loaded files may hold any coordinate: sums wrap around in 32 bits, as
// two's-complement addition does, without signed overflow.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    // Unsigned addition wraps modulo 2^32 and the cast back keeps the bit pattern: 2147483640 + 25
    // gives -2147483631.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// With several keys held, the last passing test decides, in the order up, down, left, right.
void Turn(Serpent& serpent, const DirectionStates& held) {
    // Each test sees the heading left by the one before.
    if (held.Up && serpent.Direction != HeadingDown) serpent.Direction = HeadingUp;
    if (held.Down && serpent.Direction != HeadingUp) serpent.Direction = HeadingDown;
    if (held.Left && serpent.Direction != HeadingRight) serpent.Direction = HeadingLeft;
    if (held.Right && serpent.Direction != HeadingLeft) serpent.Direction = HeadingRight;
}

void MoveHead(Serpent& serpent) {
    Cell& head = serpent.Body[1];
    switch (serpent.Direction) {
    case HeadingUp: head.Y = WrappingAdd(head.Y, -CellSize); break;
    case HeadingDown: head.Y = WrappingAdd(head.Y, CellSize); break;
    case HeadingLeft: head.X = WrappingAdd(head.X, -CellSize); break;
    case HeadingRight: head.X = WrappingAdd(head.X, CellSize); break;
    default: break;
    }
}

int UsedLength(const Serpent& serpent) {
    // Caps the loops at the BodyCapacity cells the body store holds, whatever Length says.
    return serpent.Length < BodyCapacity ? serpent.Length : BodyCapacity;
}

bool OnSerpent(const Serpent& serpent, const Cell& spot) {
    for (int i = 1; i <= UsedLength(serpent); ++i)
        if (serpent.Body[i] == spot) return true;
    return false;
}

void PlaceFood(GameState& state, RandomSource& random) {
    // Columns 0..19 and rows 0..22 give X 0..475 and Y 0..550 in steps of 25; redrawing until the
    // cell is off the serpent ends, since at most 200 of the 460 cells are taken.
    do {
        const int column = random.Next(FieldColumns);
        const int row = random.Next(FieldRows);
        state.Food = {column * CellSize, row * CellSize};
    } while (OnSerpent(state.Serpent, state.Food));
}

void Grow(Serpent& serpent) {
    // A full body store stops growing; the score still counts.
    if (serpent.Length >= BodyCapacity) return;
    // The new cell sits one right of the last; the next tick's shift overwrites it with the old
    // tail's place.
    ++serpent.Length;
    const Cell& before = serpent.Body[serpent.Length - 1];
    serpent.Body[serpent.Length] = {WrappingAdd(before.X, CellSize), before.Y};
}

void AdvanceLevel(GameState& state, const GamePorts& ports) {
    state.Score = 0;
    PlayEffect(state, ports.Sound, SoundEffect::Level);
    // Interval 100 becomes 90 at level two; at 0 the subtraction wraps to a value negative as
    // signed, so 0 stays.
    state.Interval = StoredInterval(state.Interval - IntervalStep);
    state.Level = static_cast<std::uint8_t>(state.Level + 1);
    ports.Caption.SetCaption(RunningCaption(state.Score, state.Level));
    state.Serpent.Direction = HeadingUp;
    ports.Surface.Clear();
    PlaceAtStart(state.Serpent);
}

void Eat(GameState& state, const GamePorts& ports) {
    PlayEffect(state, ports.Sound, SoundEffect::Eat);
    state.Score = WrappingAdd(state.Score, PointsPerFood);
    state.GamePoints += PointsPerFood;
    ports.Caption.SetCaption(RunningCaption(state.Score, state.Level));
    // Thirty foods take Score from 0 to 300 and the level advances; with LevelAdvance off, Score
    // keeps rising.
    if (state.Score >= LevelThreshold && state.Settings.LevelAdvance)
        AdvanceLevel(state, ports);
    PlaceFood(state, ports.Random);
    Grow(state.Serpent);
}

// The pause mark: large light letters with a dark rim, centred on the
// field, so that they read on sky, clouds, grass, serpent and food alike.
// The letters are struck twice, a pixel apart: the Chinese font may have no
// bold face of its own.
void DrawPauseMark(DrawingSurface& surface) {
    const std::string text = Translated("Pause", "暂停");
    constexpr std::int32_t CentreX = 251;  // the field is 502 x 576
    constexpr std::int32_t CentreY = 288;
    constexpr std::int32_t Rim = 3;
    TextStyle style{"Arial", {0x20, 0x20, 0x20}, 54, true, true};  // near black
    // The dark strokes ring the text up to 3 pixels out, x from -3 to 4 to cover both white
    // strokes; in the middle row only the outer two are drawn.
    for (const std::int32_t dy : {-Rim, 0, Rim})
        for (const std::int32_t dx : {-Rim, 0, 1, 1 + Rim})
            if (dy != 0 || dx == -Rim || dx == 1 + Rim) surface.DrawText(style, CentreX + dx, CentreY + dy, text);
    style.Colour = {255, 255, 255};  // white
    surface.DrawText(style, CentreX, CentreY, text);
    surface.DrawText(style, CentreX + 1, CentreY, text);
}

} // namespace

void PlayEffect(const GameState& state, SoundPlayer& sound, SoundEffect effect) {
    if (state.Settings.SoundEffects) sound.Play(effect);
}

void PlaceAtStart(Serpent& serpent) {
    serpent.Length = 5;
    // Head at (100, 400), tail four cells below at (100, 500), so heading up leads away from the
    // body.
    for (int i = 1; i <= 5; ++i) serpent.Body[i] = {100, 375 + CellSize * i};
}

void NewGame(GameState& state, const GamePorts& ports) {
    state.Level = 1;
    state.Interval = StartInterval;
    state.Serpent.Direction = HeadingUp;
    PlaceAtStart(state.Serpent);
    state.Food = StartFood;
    PlayEffect(state, ports.Sound, SoundEffect::Start);
    state.Score = 0;
    state.GamePoints = 0;
    state.TableEntry = TableEntry::Open;
    ports.Caption.SetCaption(StartCaption());
    state.Running = true;
    state.Paused = false;
}

void Tick(GameState& state, const GamePorts& ports) {
    Serpent& serpent = state.Serpent;
    Turn(serpent, ports.Input.Poll());

    ports.Surface.Clear();
    ports.Surface.Draw(PictureBackground, 0, 0);

    // Copying from the tail toward the head moves each segment into its predecessor's cell before
    // that cell is overwritten.
    for (int i = UsedLength(serpent); i >= 2; --i) serpent.Body[i] = serpent.Body[i - 1];
    MoveHead(serpent);

    for (int i = 1; i <= UsedLength(serpent); ++i)
        ports.Surface.Draw(PictureBody, serpent.Body[i].X, serpent.Body[i].Y);

    const Cell head = serpent.Body[1];
    // A head at X 500 or Y -25 ends the game; Tick goes on afterwards, so GameOver may run twice
    // in one tick.
    if (head.X < 0 || head.X > FieldMaxX || head.Y < 0 || head.Y > FieldMaxY) GameOver(state, ports);
    for (int i = 2; i <= UsedLength(serpent); ++i)
        if (serpent.Body[i] == head) GameOver(state, ports);

    if (head == state.Food) Eat(state, ports);

    ports.Surface.Draw(PictureFood, state.Food.X, state.Food.Y);
    ports.Surface.Flip();
}

void GameOver(GameState& state, const GamePorts& ports) {
    PlayEffect(state, ports.Sound, SoundEffect::GameOver);
    ports.Surface.Clear();
    ports.Surface.Draw(PictureBackground, 0, 0);
    const TextStyle style{"Arial", {255, 0, 0}, 35};  // pure red
    ports.Surface.DrawText(style, 100, 300, "GAME OVER!");
    state.Running = false;
    // Only an Open entry turns Due, so repeated game overs, and any before a game began, change
    // nothing.
    if (state.TableEntry == TableEntry::Open) state.TableEntry = TableEntry::Due;
}

std::int64_t LoadedGamePoints(std::int32_t score, std::uint8_t level) {
    // Level 3 with score 120 earns 2 * 300 + 120 = 720; levels 0 and 1 count the score alone.
    const std::int64_t passed = level > 1 ? level - 1 : 0;
    return std::int64_t{score} + passed * LevelThreshold;
}

bool TakeEndedGame(GameState& state) {
    // Taken stays until a new game or a load opens the entry again.
    if (state.TableEntry != TableEntry::Due) return false;
    state.TableEntry = TableEntry::Taken;
    return true;
}

void TogglePause(GameState& state, const GamePorts& ports) {
    if (!state.Running) return;
    state.Paused = !state.Paused;
    if (!state.Paused) return;
    // The back buffer still holds the last frame: the mark goes over it.
    DrawPauseMark(ports.Surface);
    ports.Surface.Flip();
}

} // namespace veltrix
