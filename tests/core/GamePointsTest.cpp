// The whole game's points for the high-score table, and the table taking
// each ended game once.
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <string>

#include "GameDoubles.h"
#include "core/game/Rules.h"
#include "core/saves/SavedGameCommands.h"
#include "core/saves/SavedGameText.h"

namespace veltrix {
namespace {

class GamePoints : public ::testing::Test {
protected:
    void Start() { NewGame(state, world.Ports()); }
    // Food one cell ahead of the start place's head.
    void EatNext() {
        state.Food = {state.Serpent.Body[1].X, state.Serpent.Body[1].Y - CellSize};
        Tick(state, world.Ports());
    }
    // Up into the wall from wherever the head is.
    void RunIntoTheWall() {
        while (state.Running) Tick(state, world.Ports());
    }

    testing::World world;
    GameState state;
};

TEST_F(GamePoints, EachFoodAddsTenAndALevelAdvanceDoesNotStartThemOver) {
    Start();
    state.GamePoints = 123;
    state.TableEntry = TableEntry::Taken;
    Start();
    EXPECT_EQ(state.GamePoints, 0);
    EXPECT_EQ(state.TableEntry, TableEntry::Open);
    for (int meal = 1; meal <= 30; ++meal) EatNext();
    EXPECT_EQ(state.Level, 2);
    EXPECT_EQ(state.Score, 0) << "the caption's score started over";
    EXPECT_EQ(state.GamePoints, 300);
    EatNext();
    EXPECT_EQ(state.Score, 10);
    EXPECT_EQ(state.GamePoints, 310);
}

TEST_F(GamePoints, KeepCountingWhileLevelAdvanceIsOff) {
    state.Settings.LevelAdvance = false;
    Start();
    for (int meal = 1; meal <= 31; ++meal) EatNext();
    EXPECT_EQ(state.Score, 310);
    EXPECT_EQ(state.GamePoints, 310);
}

// A loaded game earned its score plus 300 for every level passed.
TEST_F(GamePoints, ALoadedGameHasEarnedItsScoreAndItsPassedLevels) {
    struct Case {
        std::int32_t score;
        std::uint8_t level;
        std::int64_t points;
    } cases[] = {
        {120, 1, 120}, {120, 3, 720}, {0, 0, 0}, {50, 0, 50}, {-40, 2, 260},
        {2147483647, 255, 2147483647LL + 254 * 300},
    };
    for (const Case& c : cases) {
        GameState saved;
        Start();
        saved = state;
        saved.Score = c.score;
        saved.Level = c.level;
        GameState loaded;
        loaded.GamePoints = 999;
        loaded.TableEntry = TableEntry::Taken;
        StoreSavedGame(ReadSavedGame(WriteSavedGame(saved)), loaded);
        EXPECT_EQ(loaded.GamePoints, c.points) << "score " << c.score << ", level " << int{c.level};
        EXPECT_EQ(loaded.TableEntry, TableEntry::Open);
    }
}

// Game over may come several times in one tick, and a cancelled load after
// it runs ticks on the dead serpent, which ends it again: the table takes
// the game once. A new game or a load is a game of its own.
TEST_F(GamePoints, AnEndedGameIsTakenOnce) {
    Start();
    EXPECT_FALSE(TakeEndedGame(state)) << "a running game has not ended";
    EatNext();
    // Two segments lie where the head goes next: game over twice in one tick.
    const Cell ahead{state.Serpent.Body[1].X, state.Serpent.Body[1].Y - CellSize};
    state.Serpent.Body[2] = state.Serpent.Body[3] = ahead;
    world.sound.played.clear();
    Tick(state, world.Ports());
    ASSERT_EQ(world.sound.played, (std::vector<SoundEffect>{SoundEffect::GameOver, SoundEffect::GameOver}));
    ASSERT_FALSE(state.Running);
    EXPECT_EQ(state.GamePoints, 10);
    EXPECT_TRUE(TakeEndedGame(state));
    EXPECT_FALSE(TakeEndedGame(state));

    LoadCommand([] { return std::nullopt; }, state);
    ASSERT_TRUE(state.Running);
    RunIntoTheWall();
    EXPECT_FALSE(TakeEndedGame(state)) << "the same game ended again";

    Start();
    RunIntoTheWall();
    EXPECT_TRUE(TakeEndedGame(state)) << "a new game is taken again";

    StoreSavedGame(ReadSavedGame(WriteSavedGame(state)), state);
    state.Running = true;
    RunIntoTheWall();
    EXPECT_TRUE(TakeEndedGame(state)) << "a loaded game is taken again";
}

// Before the first game a cancelled dialog lets the empty field tick: it
// eats the food at the origin, scores, and can be steered into the wall.
// That is no game of the player's, and a failed load starts none either.
TEST_F(GamePoints, TheEmptyFieldBeforeAnyGameIsNeverTaken) {
    const ChooseSavedGame cancel = [] { return std::nullopt; };
    const ChooseSavedGame missing = [] { return ::testing::TempDir() + "no-such-game.savl"; };
    struct Case {
        const char* what;
        std::function<void(GameState&)> before;
    } cases[] = {
        {"a cancelled save", [&](GameState& s) { SaveCommand(cancel, s); }},
        {"a cancelled load", [&](GameState& s) { LoadCommand(cancel, s); }},
        {"a failed load, then a cancelled save",
         [&](GameState& s) {
             EXPECT_ANY_THROW(LoadCommand(missing, s));
             SaveCommand(cancel, s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = GameState{};
        c.before(state);
        ASSERT_TRUE(state.Running);
        world.input.held = testing::directions::None;
        Tick(state, world.Ports());
        EXPECT_EQ(state.Score, 10) << "the zero state still eats and scores";
        EXPECT_EQ(state.Serpent.Length, 1);
        world.input.held = testing::directions::Up;
        RunIntoTheWall();
        EXPECT_FALSE(TakeEndedGame(state));
    }
    world.input.held = testing::directions::None;
    Start();
    RunIntoTheWall();
    EXPECT_TRUE(TakeEndedGame(state)) << "the first real game is taken";
}

} // namespace
} // namespace veltrix
