// A real save, of a saved game, the high-score table and the settings, killed dead
// right after each of its file calls in turn: the target holds the old
// bytes or the new ones, never anything between, it loads, and the next
// save leaves nothing beside it.
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "SafeSaveCrash.h"
#include "SavesFilesFixture.h"
#include "core/controls/SettingsText.h"
#include "core/controls/SharedSettings.h"
#include "core/saves/SavedGameCommands.h"
#include "core/saves/SavedGameText.h"
#include "core/scores/ScoreTable.h"
#include "core/scores/ScoresFile.h"

namespace veltrix::testing {

namespace {

// Segments run down from the head, 25 apart: k = 1 is at {100, 425} and k = 3 at {100, 475}.
GameState Game(std::int32_t score, std::uint8_t length) {
    GameState state;
    state.Score = score;
    state.Level = 3;
    state.Interval = 80;
    state.Food = {250, 350};
    state.Serpent.Direction = HeadingUp;
    state.Serpent.Length = length;
    for (std::uint8_t k = 1; k <= length; ++k) state.Serpent.Body[k] = {100, 400 + 25 * k};
    return state;
}

ScoreTable Table(const std::string& name, std::int64_t points) {
    ScoreTable table;
    table.Rows.push_back({name, points, 2, "2026-12-13"});
    table.LastName = name;
    return table;
}

// Old and new values differ in score, length, name and points, so old and new bytes can always be
// told apart.
const GameState OldGame = Game(40, 3);
const GameState NewGame = Game(290, 17);
const ScoreTable OldTable = Table("old", 40);
const ScoreTable NewTable = Table("new", 290);

KeyChoice NewKeysOf() {
    KeyChoice keys = KeyChoice::Defaults();
    keys.Assign(KeyAction::Up, "KeyW");
    return keys;
}
const KeyChoice NewKeys = NewKeysOf();

using File = CrashCase::File;

std::string OldBytes(const CrashCase& c) {
    switch (c.file) {
    case File::Table: return WriteScoreTable(OldTable);
    case File::Settings: return WriteSettings(KeyChoice::Defaults());
    default: return WriteSavedGame(OldGame);
    }
}
std::string NewBytes(const CrashCase& c) {
    switch (c.file) {
    case File::Table: return WriteScoreTable(NewTable);
    case File::Settings: return WriteSettings(NewKeys);
    default: return WriteSavedGame(NewGame);
    }
}

// What a later start reads back, written out again.
std::string Reloaded(const CrashCase& c, const std::string& path) {
    if (c.file == File::Table) return WriteScoreTable(ReadScoreTable(LoadFileSafely(path, ScoresInputLimit).Bytes));
    if (c.file == File::Settings) return WriteSettings(ReadSettings(LoadFileSafely(path, SettingsInputLimit).Bytes));
    GameState state;
    LoadGameFile(path, state);
    return WriteSavedGame(state);
}

using SafeSaveCrash = SavesFolder;

TEST_F(SafeSaveCrash, AKillAfterAnyCallLeavesTheOldFileOrTheNewOne) {
    for (std::size_t index = 0; index < std::size(CrashCases); ++index) {
        const CrashCase& c = CrashCases[index];
        SCOPED_TRACE(c.name);
        const std::string target = Path(CrashTargetName(c));
        // The settings' lock file stays, as every shared file's does.
        std::set<std::string> alone = {CrashTargetName(c)};
        if (c.file == File::Settings) alone.insert(CrashTargetName(c) + ".lock");
        bool sawOld = false, sawNew = false;
        int calls = 1;
        // Each round rebuilds the folder with its old file and leftover, then kills a fresh save
        // one file call later than the round before.
        for (;; ++calls) {
            SCOPED_TRACE("killed after call " + std::to_string(calls));
            std::filesystem::remove_all(FromUtf8(dir_));
            std::filesystem::create_directory(FromUtf8(dir_));
            if (c.oldFile) Put(target, OldBytes(c));
            if (c.leftover) Put(Path(CrashLeftoverName(c)), "half a save");

            const CrashRun run = RunSaveKilledAfter(index, dir_, calls);
            ASSERT_NE(run, CrashRun::Broken);

            // A target that is there must hold the new bytes, or the old ones when there were any;
            // a missing target is allowed only when there was no old file, and counts as the old
            // state.
            if (Names().count(CrashTargetName(c))) {
                const std::string bytes = Contents(target);
                ASSERT_TRUE(bytes == NewBytes(c) || (c.oldFile && bytes == OldBytes(c))) << bytes;
                (bytes == NewBytes(c) ? sawNew : sawOld) = true;
                EXPECT_EQ(Reloaded(c, target), bytes);
            } else {
                ASSERT_FALSE(c.oldFile) << "the old file is gone";
                sawOld = true;
            }
            // Finished means the save ended before call number calls came, so every earlier count
            // was a real kill and the loop stops.
            if (run == CrashRun::Finished) {
                EXPECT_EQ(Contents(target), NewBytes(c));
                EXPECT_EQ(Names(), alone) << "a save that ran to its end leaves nothing beside the file";
                break;
            }
            // After each kill an ordinary save in this process must still write the new bytes and
            // clear away whatever the killed one left.
            RunCrashSave(c, dir_, SystemFileSystem());
            EXPECT_EQ(Contents(target), NewBytes(c));
            EXPECT_EQ(Names(), alone) << "the next save leaves nothing beside the file";
            ASSERT_LT(calls, 200) << "the save never ran to its end";
        }
        // Kills must have landed both before and after the file was put in place; a leftover adds
        // calls for its clean-up, hence the higher minimum.
        EXPECT_TRUE(sawOld && sawNew) << "the kills came both before and after the file was put in place";
        EXPECT_GE(calls, c.leftover ? 8 : 6) << "a save makes more calls than that";
    }
}

} // namespace

std::string CrashTargetName(const CrashCase& c) {
    switch (c.file) {
    case File::Table: return "scores";
    case File::Settings: return "settings";
    default: return "game.savl";
    }
}
// A dot, the target's name and a ".tmp" suffix, the leftover name each case lays down beside the
// target.
std::string CrashLeftoverName(const CrashCase& c) { return "." + CrashTargetName(c) + ".0badf00d.tmp"; }

void RunCrashSave(const CrashCase& c, const std::string& folder, FileSystem& fs) {
    const std::string path = folder + "/" + CrashTargetName(c);
    if (c.file == File::Table) {
        SaveScoresFile(path, NewTable, fs);
    } else if (c.file == File::Settings) {
        SharedSettings settings(path, fs);
        SettingsNews news;
        // A refused settings save is turned into an exception, so it cannot pass for one that
        // finished.
        if (!settings.SaveKeys(NewKeys, "s", news)) throw std::runtime_error("the settings were not saved");
    } else
        SaveGameFile(path, NewGame, fs);
}

} // namespace veltrix::testing
