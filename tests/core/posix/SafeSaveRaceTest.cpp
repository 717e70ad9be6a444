// Two saves of one file at the same moment, and the clean-up of leftovers:
// a save's temporary file is its own until it is in place, and the
// clean-up takes only those of runs that are gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "SavesFilesFixture.h"
#include "core/files/FileError.h"
#include "core/files/SafeFile.h"

namespace veltrix {
namespace {

using testing::FaultyFileSystem;
using SafeSaveRace = testing::SavesFolder;

// A save running in another copy of the game, holding its temporary file.
class LiveWriter {
public:
    explicit LiveWriter(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)) {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~LiveWriter() { Stop(); }
    void Stop() {
        if (fd_ >= 0) ::close(fd_), fd_ = -1;
    }

private:
    int fd_;
};

std::string PathOf(int fd) {
    char buffer[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
    return size > 0 ? std::string(buffer, static_cast<std::size_t>(size)) : std::string();
}

TEST_F(SafeSaveRace, ALeftoverOfARunningSaveStaysOneOfAGoneRunGoesAtOnce) {
    const std::string leftover = Path(".game.savl.0badf00d.tmp");
    LiveWriter running(leftover);
    SaveFileSafely(Path("game.savl"), "first");
    EXPECT_EQ(Names(), (std::set<std::string>{"game.savl", ".game.savl.0badf00d.tmp"}));

    running.Stop();  // its lock goes with it, whatever the file's age
    SaveFileSafely(Path("game.savl"), "second");
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// The other save comes and goes while this one holds its written file:
// its clean-up must leave that file alone.
TEST_F(SafeSaveRace, ASaveFinishingMeanwhileLeavesTheOthersTemporaryFile) {
    FaultyFileSystem fs;
    bool done = false;
    fs.beforeRename = [&](const char*) {
        if (std::exchange(done, true)) return;
        SaveFileSafely(Path("game.savl"), "the other copy's save");
    };
    SaveFileSafely(Path("game.savl"), "this save", fs);
    EXPECT_EQ(Contents(Path("game.savl")), "this save");
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// Between making its file and locking it, a save's file is unlocked: a
// clean-up may take it then. The save notices and starts on a new name.
TEST_F(SafeSaveRace, ASaveWhoseNewFileWasTakenBeforeItsLockTakesAnotherName) {
    FaultyFileSystem fs;
    bool done = false;
    fs.beforeFlock = [&](int) {
        if (std::exchange(done, true)) return;
        SaveFileSafely(Path("game.savl"), "the other copy's save");
    };
    SaveFileSafely(Path("game.savl"), "this save", fs);
    EXPECT_EQ(Contents(Path("game.savl")), "this save");
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// The clean-up opened a leftover; before it got the lock, another clean-up
// took that file and a new save made its own under the same name. The lock
// is then on a file no longer there, and the name is not the leftover's.
TEST_F(SafeSaveRace, TheCleanUpRemovesOnlyTheFileItLocked) {
    const std::string leftover = Path(".game.savl.0badf00d.tmp");
    Put(leftover, "half a save");
    std::unique_ptr<LiveWriter> newcomer;
    FaultyFileSystem fs;
    fs.beforeFlock = [&](int fd) {
        if (newcomer || PathOf(fd) != leftover) return;
        ASSERT_EQ(::unlink(leftover.c_str()), 0);
        newcomer = std::make_unique<LiveWriter>(leftover);
    };
    SaveFileSafely(Path("game.savl"), "bytes", fs);
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(Names(), (std::set<std::string>{"game.savl", ".game.savl.0badf00d.tmp"}));
}

TEST_F(SafeSaveRace, TwoCopiesSavingTheSameFileAtOnceBothSucceed) {
    constexpr int Saves = 40;
    const std::string target = Path("scores");
    std::string errors[2];
    const auto writer = [&](int copy) {
        for (int save = 0; save < Saves; ++save) {
            try {
                SaveFileSafely(target, "copy " + std::to_string(copy));
            } catch (const FileError& error) {
                errors[copy] = error.what();
                return;
            }
        }
    };
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    const std::string bytes = Contents(target);
    EXPECT_TRUE(bytes == "copy 0" || bytes == "copy 1") << bytes;
    EXPECT_EQ(Names(), std::set<std::string>{"scores"});
}

} // namespace
} // namespace veltrix
