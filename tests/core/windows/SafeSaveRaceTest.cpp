// Two saves of one file at the same moment, and the clean-up of leftovers:
// a save's temporary file is its own until it is in place, and the
// clean-up takes only those of runs that are gone.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>

#include "SavesFilesFixture.h"
#include "core/files/FileError.h"
#include "core/files/SafeFile.h"

namespace veltrix {
namespace {

using testing::FaultyFileSystem;
using testing::FromUtf8;
using SafeSaveRace = testing::SavesFolder;

TEST_F(SafeSaveRace, ALeftoverOfARunningSaveStaysOneOfAGoneRunGoesAtOnce) {
    const std::string leftover = Path(".game.savl.0badf00d.tmp");
    // A save running in another copy of the game, holding its file as a
    // save does.
    HANDLE running = ::CreateFileW(FromUtf8(leftover).wstring().c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    SaveFileSafely(Path("game.savl"), "first");
    // The running save can still put its file in place: the clean-up
    // neither removed it nor marked it for deletion.
    EXPECT_TRUE(::MoveFileExW(FromUtf8(leftover).wstring().c_str(), FromUtf8(Path("other.savl")).wstring().c_str(),
                              0));
    ::CloseHandle(running);
    EXPECT_EQ(Names(), (std::set<std::string>{"game.savl", "other.savl"}));

    Put(leftover, "half a save");  // of a run that is gone, whatever its age
    SaveFileSafely(Path("game.savl"), "second");
    std::filesystem::remove(FromUtf8(Path("other.savl")));
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// The other save comes and goes while this one holds its written file:
// its clean-up must leave that file alone.
TEST_F(SafeSaveRace, ASaveFinishingMeanwhileLeavesTheOthersTemporaryFile) {
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "replace" : "move");
        if (exists) Put(Path("game.savl"), "old");
        FaultyFileSystem fs;
        bool done = false;
        fs.beforeMove = [&](const std::wstring&) {
            if (std::exchange(done, true)) return;
            SaveFileSafely(Path("game.savl"), "the other copy's save");
        };
        SaveFileSafely(Path("game.savl"), "this save", fs);
        EXPECT_EQ(Contents(Path("game.savl")), "this save");
        EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
        std::filesystem::remove(FromUtf8(Path("game.savl")));
    }
}

// ReplaceFileW is no single step (under Wine at least): two at once may
// meet half-way, find the target moved aside for a moment, or refuse each
// other, and a save may then fail or keep its bytes under a name of their
// own. Whatever they meet, the file ends as one copy wrote it, and no
// temporary file of either stays. (The other's clean-up taking a save's
// file is checked step by step above.)
TEST_F(SafeSaveRace, TwoCopiesSavingTheSameFileAtOnceLeaveOneCopysFile) {
    constexpr int Saves = 40;
    const std::string target = Path("scores");
    const auto writer = [&](int copy) {
        for (int save = 0; save < Saves; ++save) {
            try {
                SaveFileSafely(target, "copy " + std::to_string(copy));
            } catch (const FileError&) {
            }
        }
    };
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    SaveFileSafely(target, "copy 0");  // one more, alone, finds any leftover
    EXPECT_EQ(Contents(target), "copy 0");
    for (const std::string& name : Names()) EXPECT_FALSE(name.rfind(".scores.", 0) == 0) << name << " left over";
}

} // namespace
} // namespace veltrix
