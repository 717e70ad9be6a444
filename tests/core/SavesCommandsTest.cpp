// The save and load commands: the game held during the dialog, all-or-nothing loading.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "GameDoubles.h"
#include "SavesFilesFixture.h"
#include "core/game/Rules.h"
#include "core/files/FileError.h"
#include "core/saves/SavedGameCommands.h"
#include "core/saves/SavedGameText.h"

namespace veltrix {
namespace {

using testing::FaultyFileSystem;
using testing::SavesFolder;

// Compares every field of the two games except Running and Paused, which the tests check on their
// own; Body is compared whole, so entries beyond Length must match too.
void ExpectSameGame(const GameState& a, const GameState& b) {
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.Level, b.Level);
    EXPECT_EQ(a.Food, b.Food);
    EXPECT_EQ(a.Serpent.Direction, b.Serpent.Direction);
    EXPECT_EQ(a.Serpent.Length, b.Serpent.Length);
    EXPECT_EQ(a.Serpent.Body, b.Serpent.Body);
    EXPECT_EQ(a.Interval, b.Interval);
    EXPECT_EQ(a.Settings.SoundEffects, b.Settings.SoundEffects);
    EXPECT_EQ(a.Settings.LevelAdvance, b.Settings.LevelAdvance);
}

// Scratch-folder fixture with a chooser that records each of its calls in log, and a started game
// to save or to load over.
class SavesCommands : public SavesFolder {
protected:
    // The dialog for the game in `state`: logs that it ran and whether the
    // game was still running meanwhile.
    ChooseSavedGame Choose(const GameState& state, std::optional<std::string> path) {
        // Captures state by reference, so Running is read when the command calls the dialog rather
        // than when Choose builds it; state must outlive the returned function, while path is
        // copied in.
        return [this, &state, path] {
            log.push_back(state.Running ? "dialog while running" : "dialog");
            return path;
        };
    }

    // NewGame gives a five-segment serpent, so Body[7] lies beyond the length and a load must
    // leave it at {9, 9}; score and level differ from a new game's, so a store that skips them
    // shows.
    GameState RunningGame() {
        testing::World world;
        GameState state;
        NewGame(state, world.Ports());
        state.Score = 120;
        state.Level = 3;
        state.Serpent.Body[7] = {9, 9};  // beyond the length
        return state;
    }

    // Each dialog call appends one entry; the tests expect exactly one, and the cancel loop clears
    // it before each pass.
    std::vector<std::string> log;
};

// The dialog sees Running false, so the game is held while the player chooses; once the file is
// written, Running is true again.
TEST_F(SavesCommands, SaveWritesTheFileWhileTheGameIsHeld) {
    GameState state = RunningGame();
    state.Interval = 80;
    SaveCommand(Choose(state, Path("game.savl")), state);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog"}));
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(Contents(Path("game.savl")), WriteSavedGame(state));
    // 80 is the first value in the file, written in decimal and ended by CR LF.
    EXPECT_EQ(Contents(Path("game.savl")).substr(0, 4), "80\r\n");
}

TEST_F(SavesCommands, CancelledDialogsStillSetTheGameRunning) {
    // Runs the same checks for a cancelled save, then a cancelled load, each on a fresh zero
    // state.
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "load" : "save");
        GameState state;  // no game started yet: ticks start on the zero state
        log.clear();
        if (load) LoadCommand(Choose(state, std::nullopt), state);
        else SaveCommand(Choose(state, std::nullopt), state);
        EXPECT_EQ(log, (std::vector<std::string>{"dialog"}));
        EXPECT_TRUE(state.Running);
        // A cancel changes no field of the game: it still equals a default GameState.
        ExpectSameGame(state, GameState{});
    }
    // Neither cancelled command leaves any file in the folder.
    EXPECT_EQ(Names(), std::set<std::string>{});
}

TEST_F(SavesCommands, LoadStoresTheFileAndSetsTheGameRunning) {
    // Eleven values: interval $3C, read as hex 60, then score 30, level 2, length 2, food -25 and
    // 0, direction 3, and two segments; the second line ends in LF alone, which the reader also
    // takes.
    Put(Path("game.savl"), "$3C\r\n30\n2\r\n2\r\n-25\r\n0\r\n3\r\n50\r\n75\r\n75\r\n75\r\n");
    GameState state = RunningGame();
    LoadCommand(Choose(state, Path("game.savl")), state);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog"}));
    EXPECT_TRUE(state.Running);
    EXPECT_EQ(state.Interval, 60u);
    EXPECT_EQ(state.Score, 30);
    EXPECT_EQ(state.Level, 2);
    EXPECT_EQ(state.Serpent.Length, 2);
    EXPECT_EQ(state.Food, (Cell{-25, 0}));
    // Direction value 3 stores as HeadingLeft.
    EXPECT_EQ(state.Serpent.Direction, HeadingLeft);
    EXPECT_EQ(state.Serpent.Body[1], (Cell{50, 75}));
    EXPECT_EQ(state.Serpent.Body[2], (Cell{75, 75}));
    EXPECT_EQ(state.Serpent.Body[3], (Cell{100, 450}));  // beyond the length: kept
    EXPECT_EQ(state.Serpent.Body[7], (Cell{9, 9}));
}

TEST_F(SavesCommands, SavedGameLoadsBackIntoAnotherGame) {
    GameState saved = RunningGame();
    saved.Interval = 40;
    SaveCommand(Choose(saved, Path("game")), saved);  // the dialog adds the extension, not the command
    GameState loaded;
    // Loading keeps body entries beyond the length, so copying the saved body first lets
    // ExpectSameGame compare the whole array.
    loaded.Serpent.Body = saved.Serpent.Body;
    LoadCommand(Choose(loaded, Path("game")), loaded);
    ExpectSameGame(loaded, saved);
    EXPECT_EQ(loaded.Interval, 40u);
    EXPECT_TRUE(loaded.Running);
}

// A paused game stays paused through a save and a cancelled load, with no
// tick between; a loaded game runs.
TEST_F(SavesCommands, OnlyALoadedGameEndsThePause) {
    // One pass of the pause check: which command runs, whether the dialog returns a path, and
    // whether the game should still be paused afterwards.
    struct Case {
        const char* name;
        bool load;
        bool chooses;  // otherwise the player cancels
        bool pausedAfter;
    };
    Put(Path("game.savl"), "60\r\n30\r\n2\r\n2\r\n-25\r\n0\r\n3\r\n50\r\n75\r\n75\r\n75\r\n");
    // Only the load that goes through ends the pause; the chosen save and both cancels leave it
    // on.
    for (const Case& c : {Case{"save", false, true, true}, Case{"cancelled save", false, false, true},
                          Case{"cancelled load", true, false, true}, Case{"load", true, true, false}}) {
        SCOPED_TRACE(c.name);
        GameState state = RunningGame();
        state.Paused = true;
        bool tickedDuringDialog = false;
        // Records TicksRun(state) at the moment the dialog runs, through the captured state; it
        // must be false in every case.
        const ChooseSavedGame choose = [&]() -> std::optional<std::string> {
            tickedDuringDialog = TicksRun(state);
            if (!c.chooses) return std::nullopt;
            return Path(c.load ? "game.savl" : "saved.savl");
        };
        if (c.load) LoadCommand(choose, state);
        else SaveCommand(choose, state);
        EXPECT_FALSE(tickedDuringDialog);
        EXPECT_TRUE(state.Running);
        EXPECT_EQ(state.Paused, c.pausedAfter);
        // After the command, ticks run exactly when the game is not paused.
        EXPECT_EQ(TicksRun(state), !c.pausedAfter);
    }
    // The pause is never written: the saved file is the running game's.
    GameState running = RunningGame();
    // saved.savl was written while Paused was true; it must match the text of a RunningGame that
    // was never paused, which relies on RunningGame building the same game each time.
    EXPECT_EQ(Contents(Path("saved.savl")), WriteSavedGame(running));
}

struct LoadFailure {
    const char* name;
    std::string fileText;  // empty: no file
    const char* error;
};
// gtest uses this to name the case in failure output instead of printing the struct's bytes.
void PrintTo(const LoadFailure& c, std::ostream* os) { *os << c.name; }

class SavesLoadFailures : public SavesCommands, public ::testing::WithParamInterface<LoadFailure> {};

// A failed load changes nothing of the game and leaves it held.
TEST_P(SavesLoadFailures, LeaveTheGameAsItWasAndPaused) {
    const LoadFailure& c = GetParam();
    // An empty fileText puts no file at all, which gives the Missing case.
    if (!c.fileText.empty()) Put(Path("game.savl"), c.fileText);
    GameState before = RunningGame();
    // 70 is not the first value of any failure file, so a load applied in part would show in the
    // interval.
    before.Interval = 70;
    GameState state = before;
    try {
        // LoadCommand must throw FileError; returning normally fails the test.
        LoadCommand(Choose(state, Path("game.savl")), state);
        ADD_FAILURE() << "loaded";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), c.error);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"dialog"}));
    // After a failed load the game stays held: Running is still false, as it was during the
    // dialog.
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(state.Interval, 70u);
    ExpectSameGame(state, before);
}

// BadLastSegment reads every value before 4z fails, so nothing may be stored until the whole file
// has read; TooLong gives length 201, one past what a body holds; the last case pads with blanks
// up to the input limit, so its only value lies beyond it.
INSTANTIATE_TEST_SUITE_P(
    SavesBadFiles, SavesLoadFailures,
    ::testing::Values(LoadFailure{"Missing", "", "File not found"},
                      LoadFailure{"BadFirstLine", "abc\r\n0\r\n", "Invalid numeric input"},
                      LoadFailure{"BadLastSegment", "50\r\n10\r\n4\r\n2\r\n0\r\n0\r\n1\r\n1\r\n2\r\n3\r\n4z\r\n",
                                  "Invalid numeric input"},
                      LoadFailure{"TooLong", "50\r\n10\r\n4\r\n201\r\n0\r\n0\r\n1\r\n", "Invalid numeric input"},
                      LoadFailure{"ValuesBeyondTheInputLimit", std::string(SavedGameInputLimit, ' ') + "5\r\n",
                                  "Invalid numeric input"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavesCommands, BytesAfterTheLastValueMayPassTheInputLimit) {
    GameState state;
    // Length 0 needs no segments, so the seventh value 2 is the last one read; the space ends it,
    // and the x's past the limit are dropped with the rest of the line.
    Put(Path("game.savl"), "90\r\n0\r\n1\r\n0\r\n0\r\n0\r\n2 " + std::string(SavedGameInputLimit, 'x'));
    LoadCommand(Choose(state, Path("game.savl")), state);
    EXPECT_EQ(state.Interval, 90u);
    // Direction value 2 stores as HeadingDown.
    EXPECT_EQ(state.Serpent.Direction, HeadingDown);
}

TEST_F(SavesCommands, FailedSaveKeepsTheOldFileAndTheGameHeld) {
    Put(Path("game.savl"), "old");
    FaultyFileSystem fs;
    fs.writeError = testing::DiskFullError;
    // Writes are set to fail with the disk-full error, after an allowance of 3.
    fs.writeAllowance = 3;
    GameState state = RunningGame();
    EXPECT_THROW(SaveCommand(Choose(state, Path("game.savl")), state, fs), FileError);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog"}));
    // A failed save leaves the game held, like a failed load, and the old bytes stay in place.
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(Contents(Path("game.savl")), "old");
}

} // namespace
} // namespace veltrix
