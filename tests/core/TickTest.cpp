/*
 * Runs single ticks of the rules against World, whose surface, sound, input, caption and random
 * doubles record what a tick drew, played, polled and asked for, and give back input and random
 * values a test sets beforehand. Each test starts a game with NewGame or lays a serpent by hand,
 * runs one or more ticks, and checks the state and the recordings. Together they pin movement,
 * turning, collisions, eating and growth, food placement, level advance and the game-over frame.
 * They also pin how extreme loaded values wrap and what a failing text draw leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "GameDoubles.h"
#include "core/game/Captions.h"
#include "core/game/Rules.h"

using namespace veltrix;
using veltrix::testing::World;

namespace {

class TickTest : public ::testing::Test {
protected:
    // Sound is turned on before NewGame, and Forget then drops what NewGame drew, played or
    // captioned, so later checks see only the ticks that follow.
    void StartGame() {
        state.Settings.SoundEffects = true;
        NewGame(state, world.Ports());
        Forget();
    }
    void Forget() {
        world.surface.ops.clear();
        world.sound.played.clear();
        world.caption.captions.clear();
    }
    void Tick() { veltrix::Tick(state, world.Ports()); }
    // Fills the body from index 1, where the rules keep the head, and sets Length to the number of
    // cells laid.
    void Lay(std::initializer_list<Cell> body, std::uint8_t heading) {
        int i = 0;
        for (const Cell& s : body) state.Serpent.Body[++i] = s;
        state.Serpent.Length = static_cast<std::uint8_t>(i);
        state.Serpent.Direction = heading;
    }
    int BodyDraws() const {
        int n = 0;
        // Counts draws of picture 0, which is drawn once per shown body segment in the frames
        // below.
        for (const auto& op : world.surface.ops) n += op.rfind("draw 0 ", 0) == 0;
        return n;
    }

    World world;
    GameState state;
};

// The start of the game-over frame; each test adds the food draw and the flip.
const std::vector<std::string> GameOverPicture = {
    "clear", "draw 2 0,0", "text Arial #ff0000 35 100,300 GAME OVER!"};

} // namespace

TEST_F(TickTest, StartPositionReachesTheTopAfter16TicksAndEndsOnThe17th) {
    StartGame();
    // The head starts at (100,400) and moves up one 25-pixel cell a tick, so 16 ticks bring it to
    // y = 0 and the 17th takes it off the field.
    for (int i = 0; i < 16; ++i) Tick();
    EXPECT_EQ(state.Serpent.Body[1], (Cell{100, 0}));
    EXPECT_TRUE(state.Running);
    EXPECT_TRUE(world.sound.played.empty());

    Tick();
    EXPECT_EQ(state.Serpent.Body[1], (Cell{100, -25})) << "the fatal position is kept";
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(world.sound.played, std::vector<SoundEffect>{SoundEffect::GameOver});
    EXPECT_TRUE(world.caption.captions.empty()) << "ending leaves the caption";
}

TEST_F(TickTest, FrameIsComposedInOrder) {
    StartGame();
    Tick();
    // Each frame is a clear, picture 2 at the origin, the five segments from head to tail, the
    // food, then a flip.
    const std::vector<std::string> expected = {
        "clear", "draw 2 0,0", "draw 0 100,375", "draw 0 100,400", "draw 0 100,425",
        "draw 0 100,450", "draw 0 100,475", "draw 1 250,350", "flip"};
    EXPECT_EQ(world.surface.ops, expected);
    EXPECT_EQ(world.input.polls, 1);
}

TEST_F(TickTest, TurningTestsEachKeyAgainstTheHeadingLeftBefore) {
    struct Case {
        std::uint8_t heading;
        DirectionStates held;
        std::uint8_t after;
    } cases[] = {
        {HeadingUp, {.Down = true}, HeadingUp},         // opposite key alone does nothing
        {HeadingLeft, {.Right = true}, HeadingLeft},
        {HeadingUp, {.Left = true}, HeadingLeft},
        {HeadingRight, {.Up = true, .Left = true}, HeadingLeft},   // reversal within one tick
        {HeadingLeft, {.Up = true, .Right = true}, HeadingRight},
        {HeadingNone, {.Down = true}, HeadingDown},
        {HeadingNone, {.Up = true, .Down = true, .Left = true, .Right = true}, HeadingLeft},
        {HeadingNone, {}, HeadingNone},
    };
    // Each held key is tested against the heading the key before it left, and a key opposite that
    // heading is ignored. This lets two keys reverse the serpent in one tick: from right, up turns
    // it up, then left turns it left.
    for (const Case& c : cases) {
        state = {};
        Lay({{200, 200}}, c.heading);
        world.input.held = c.held;
        Tick();
        EXPECT_EQ(state.Serpent.Direction, c.after) << "from " << int(c.heading);
    }
}

TEST_F(TickTest, ReversalEndsTheGameOnlyFromThreeSegments) {
    for (int length : {1, 2, 3, 5}) {
        state = {};
        state.Food = {0, 550};
        state.Serpent.Length = static_cast<std::uint8_t>(length);
        for (int i = 1; i <= length; ++i) state.Serpent.Body[i] = {200 - 25 * (i - 1), 200};
        state.Serpent.Direction = HeadingRight;
        state.Running = true;
        world.input.held = {.Up = true, .Left = true};
        Tick();
        // The head moves onto the old second segment's cell. With two segments that is the tail,
        // which moves away in the same tick, so only three or more segments end the game.
        EXPECT_EQ(state.Serpent.Body[1], (Cell{175, 200}));
        EXPECT_EQ(state.Running, length < 3) << "length " << length;
    }
}

TEST_F(TickTest, HeadMayTakeTheCellTheTailLeavesInTheSameTick) {
    state.Running = true;
    state.Food = {0, 0};
    Lay({{100, 100}, {125, 100}, {125, 125}, {100, 125}}, HeadingDown);
    Tick();
    // Heading down from (100,100) puts the head on (100,125), the cell the tail leaves in this
    // tick, and that is no collision.
    EXPECT_EQ(state.Serpent.Body[1], (Cell{100, 125}));
    EXPECT_TRUE(state.Running);
}

TEST_F(TickTest, EveryMatchingSegmentEndsTheGameAgain) {
    state.Settings.SoundEffects = true;
    state.Running = true;
    Lay({{100, 100}, {100, 100}, {100, 100}, {100, 100}}, HeadingNone);
    state.Food = {0, 0};
    Tick();
    // Each of the three segments on the head's cell counts as a separate collision and plays its
    // own sound.
    EXPECT_EQ(world.sound.played.size(), 3u);
    EXPECT_FALSE(state.Running);
}

TEST_F(TickTest, EatingScoresPlacesFoodAndShowsGrowthOneTickLater) {
    StartGame();
    state.Food = {100, 375};
    world.random.values = {10, 5};
    Tick();
    EXPECT_EQ(state.Score, 10);
    EXPECT_EQ(world.caption.captions, std::vector<std::string>{RunningCaption(10, 1)});
    EXPECT_EQ(world.sound.played, std::vector<SoundEffect>{SoundEffect::Eat});
    // The food's cell comes from two draws asked with ranges 20 and 23, each multiplied by 25, so
    // 10 and 5 give (250,125).
    EXPECT_EQ(world.random.ranges, (std::vector<int>{20, 23}));
    EXPECT_EQ(state.Food, (Cell{250, 125}));
    EXPECT_EQ(state.Serpent.Length, 6);
    EXPECT_EQ(state.Serpent.Body[6], (Cell{125, 475}));
    // The length is 6 at once, but this frame draws only the five segments that moved.
    EXPECT_EQ(BodyDraws(), 5);
    EXPECT_EQ(world.surface.ops.at(world.surface.ops.size() - 2), "draw 1 250,125");

    Forget();
    Tick();
    EXPECT_EQ(BodyDraws(), 6);
    EXPECT_EQ(state.Serpent.Body[6], (Cell{100, 475})) << "the new segment takes the old tail's place";
}

TEST_F(TickTest, FoodIsNeverPlacedOnTheSerpent) {
    StartGame();
    state.Food = {100, 375};
    // After the move the serpent covers (100,375)..(100,475): columns 4, rows 15..19.
    world.random.values = {4, 15, 4, 19, 4, 17, 3, 15};
    Tick();
    EXPECT_EQ(state.Food, (Cell{75, 375}));
    // The draws come in pairs until a cell is free: (4,15), (4,19) and (4,17) are under the
    // serpent, and (3,15) gives (75,375), so eight ranges were asked for.
    EXPECT_EQ(world.random.ranges.size(), 8u);
}

TEST_F(TickTest, LevelAdvanceResetsTheSerpentAndShowsOnlyFood) {
    StartGame();
    state.Running = true;
    state.Score = 290;
    state.Food = {100, 375};
    world.random.values = {0, 0};
    // The meal takes the score from 290 to 300, which advances the level in the same tick, giving
    // two sounds and two captions, the second for score 0 at level 2.
    Tick();
    EXPECT_EQ(world.sound.played, (std::vector<SoundEffect>{SoundEffect::Eat, SoundEffect::Level}));
    EXPECT_EQ(world.caption.captions, (std::vector<std::string>{RunningCaption(300, 1), RunningCaption(0, 2)}));
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Level, 2);
    EXPECT_EQ(state.Interval, 90u);
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(state.Serpent.Direction, HeadingUp);
    EXPECT_EQ(state.Serpent.Length, 6);
    // The serpent is laid again heading up with its head at (100,400), six segments long, the
    // sixth at (125,500).
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.Serpent.Body[i], (Cell{100, 375 + 25 * i}));
    EXPECT_EQ(state.Serpent.Body[6], (Cell{125, 500}));
    // The level's first frame shows only the cleared surface and the food at (0,0) from the zero
    // draws, with neither picture 2 nor the serpent.
    const std::vector<std::string> tail(world.surface.ops.end() - 3, world.surface.ops.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"clear", "draw 1 0,0", "flip"}));
}

TEST_F(TickTest, LevelAdvanceIntervalFloorAndLevelWrap) {
    struct Case {
        std::uint32_t interval;
        std::uint8_t level;
        std::uint32_t intervalAfter;
        std::uint8_t levelAfter;
    } cases[] = {{100, 1, 90, 2}, {10, 10, 0, 11}, {0, 11, 0, 12}, {5, 254, 0, 255}, {90, 255, 80, 0}};
    for (const Case& c : cases) {
        state = {};
        Lay({{100, 100}}, HeadingNone);
        // With no heading the head stays on (100,100), so it eats the food there.
        state.Food = {100, 100};
        state.Score = 295;
        state.Level = c.level;
        state.Interval = c.interval;
        Tick();
        EXPECT_EQ(state.Interval, c.intervalAfter) << c.interval;
        EXPECT_EQ(state.Level, c.levelAfter) << int(c.level);
    }
}

TEST_F(TickTest, NoLevelAdvanceWhileItIsSwitchedOff) {
    StartGame();
    state.Settings.LevelAdvance = false;
    state.Score = 290;
    state.Food = {100, 375};
    Tick();
    EXPECT_EQ(state.Score, 300);
    EXPECT_EQ(state.Level, 1);
    EXPECT_EQ(state.Interval, 100u);
}

TEST_F(TickTest, ZeroStateEatsTheFoodAtTheOrigin) {
    state.Running = true;
    // Starting from the untouched state, the tick scores 10, captions level 0 and leaves one
    // segment at (25,0).
    Tick();
    EXPECT_EQ(state.Score, 10);
    EXPECT_EQ(world.caption.captions, std::vector<std::string>{RunningCaption(10, 0)});
    EXPECT_EQ(state.Serpent.Length, 1);
    EXPECT_EQ(state.Serpent.Body[1], (Cell{25, 0}));
    EXPECT_TRUE(state.Running);
}

TEST_F(TickTest, NoHeadingWithTwoSegmentsEndsTheGame) {
    state.Running = true;
    state.Food = {300, 300};
    Lay({{100, 100}, {125, 100}}, HeadingNone);
    Tick();
    // The head stays still while the second segment moves into its cell, and that counts as a
    // collision.
    EXPECT_EQ(state.Serpent.Body[1], (Cell{100, 100}));
    EXPECT_FALSE(state.Running);
}

TEST_F(TickTest, GameOverFrameHidesTheSerpentAndShowsTheFood) {
    for (bool sound : {true, false}) {
        state = {};
        // The world is reset too, so each pass starts with empty recordings.
        world = {};
        state.Settings.SoundEffects = sound;
        state.Running = true;
        Lay({{100, 0}, {100, 25}, {100, 50}}, HeadingUp);
        state.Food = {250, 350};
        Tick();
        auto& ops = world.surface.ops;
        // The picture is everything from the last clear on, which is the frame drawn when the game
        // ended.
        const auto lastFill = std::find(ops.rbegin(), ops.rend(), "clear").base() - 1;
        std::vector<std::string> picture(lastFill, ops.end());
        std::vector<std::string> expected = GameOverPicture;
        expected.push_back("draw 1 250,350");
        expected.push_back("flip");
        EXPECT_EQ(picture, expected);
        // The frame is the same with or without sound; only the game-over sound depends on the
        // setting.
        EXPECT_EQ(world.sound.played.size(), sound ? 1u : 0u);
    }
}

TEST_F(TickTest, GrowthStopsAtTheBodyCapacity) {
    state.Running = true;
    state.Serpent.Length = BodyCapacity;
    state.Serpent.Direction = HeadingNone;
    // A loaded serpent may overlap itself; keep it clear of the head.
    for (int i = 1; i <= BodyCapacity; ++i) state.Serpent.Body[i] = {i == 1 ? 0 : 475, i == 1 ? 0 : 550};
    state.Serpent.Body[2] = {25, 0};
    state.Serpent.Direction = HeadingDown;
    state.Food = {0, 25};
    world.random.values = {19, 0};
    Tick();
    EXPECT_EQ(state.Score, 10);
    // The meal scores, but the length stays at BodyCapacity.
    EXPECT_EQ(state.Serpent.Length, BodyCapacity);
}

TEST_F(TickTest, LoadedExtremesWrapAround) {
    state.Running = true;
    Lay({{INT32_MIN, 0}}, HeadingLeft);
    state.Food = {INT32_MAX - 24, 0};
    state.Score = INT32_MAX - 5;
    // Moving left, INT32_MIN - 25 wraps to INT32_MAX - 24, where the food is, and the meal takes
    // the score from INT32_MAX - 5 past the top to INT32_MIN + 4.
    Tick();
    EXPECT_EQ(state.Serpent.Body[1].X, INT32_MAX - 24);
    EXPECT_EQ(state.Score, INT32_MIN + 4);
    EXPECT_FALSE(state.Running) << "far outside the field";
}

TEST_F(TickTest, FailedTextEndsTheTickWhereItFailed) {
    struct Surface final : DrawingSurface {
        veltrix::testing::RecordingSurface record;
        void Clear() override { record.Clear(); }
        void Draw(PictureIndex picture, std::int32_t x, std::int32_t y) override { record.Draw(picture, x, y); }
        void DrawText(const TextStyle&, std::int32_t, std::int32_t, const std::string&) override {
            throw std::runtime_error("no font");
        }
        void Flip() override { record.Flip(); }
    } surface;
    const GamePorts ports{surface, world.sound, world.input, world.caption, world.random};
    state.Running = true;
    Lay({{100, 0}}, HeadingUp);
    // The head leaves the top edge, so the tick draws the game-over frame, and the text draw
    // throws after picture 2.
    EXPECT_THROW(veltrix::Tick(state, ports), std::runtime_error);
    EXPECT_EQ(surface.record.ops.back(), "draw 2 0,0") << "the rest of the tick is skipped";
    EXPECT_TRUE(state.Running) << "the game keeps the state the tick left it in";
}
