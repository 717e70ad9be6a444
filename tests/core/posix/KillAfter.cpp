// A save in a forked child whose file calls each run for real, the last
// one followed by SIGKILL: the child dies as a power cut or the OOM killer
// would stop it, with no clean-up of any kind.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "SafeSaveCrash.h"
#include "system/posix/FileSystem.h"

namespace veltrix::testing {

namespace {

// Sends every file call on to the real FileSystem and counts the calls down. The call that brings
// the count to zero finishes first, and only then is SIGKILL raised, so its effect is on disk but
// the save never sees its result.
class KillingFileSystem : public FileSystem {
public:
    // calls is how many file calls may run, the last one included; 1 kills right after the first.
    // A count of zero or below is never brought back to zero by the decrement within any real
    // save, so that save runs to its end.
    explicit KillingFileSystem(int calls) : left_(calls) {}

    int Open(const char* path, int flags, mode_t mode) override { return Then(FileSystem::Open(path, flags, mode)); }
    ssize_t Read(int fd, void* buffer, std::size_t size) override { return Then(FileSystem::Read(fd, buffer, size)); }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        return Then(FileSystem::Write(fd, buffer, size));
    }
    int Fsync(int fd) override { return Then(FileSystem::Fsync(fd)); }
    off_t Lseek(int fd, off_t offset, int whence) override { return Then(FileSystem::Lseek(fd, offset, whence)); }
    int Ftruncate(int fd, off_t size) override { return Then(FileSystem::Ftruncate(fd, size)); }
    int Fstat(int fd, struct stat* info) override { return Then(FileSystem::Fstat(fd, info)); }
    int Fchmod(int fd, mode_t mode) override { return Then(FileSystem::Fchmod(fd, mode)); }
    int Fchown(int fd, uid_t owner, gid_t group) override { return Then(FileSystem::Fchown(fd, owner, group)); }
    int Close(int fd) override { return Then(FileSystem::Close(fd)); }
    int Stat(const char* path, struct stat* info) override { return Then(FileSystem::Stat(path, info)); }
    int Lstat(const char* path, struct stat* info) override { return Then(FileSystem::Lstat(path, info)); }
    ssize_t Readlink(const char* path, char* buffer, std::size_t size) override {
        return Then(FileSystem::Readlink(path, buffer, size));
    }
    int Rename(const char* from, const char* to) override { return Then(FileSystem::Rename(from, to)); }
    int Unlink(const char* path) override { return Then(FileSystem::Unlink(path)); }
    int RenameNoReplace(const char* from, const char* to) override {
        return Then(FileSystem::RenameNoReplace(from, to));
    }
    int Link(const char* from, const char* to) override { return Then(FileSystem::Link(from, to)); }
    int Flock(int fd, int operation) override { return Then(FileSystem::Flock(fd, operation)); }
    // Listing a folder counts as one call, just like the calls above that return one value.
    std::vector<std::string> ListFolder(const char* path) override { return Then(FileSystem::ListFolder(path)); }

private:
    // Takes the result the real call has already produced, so the operation has happened before
    // the kill. One template serves int, ssize_t, off_t and the list of names.
    template <typename Result>
    Result Then(Result result) {
        if (--left_ == 0) ::raise(SIGKILL);
        return result;
    }
    int left_;
};

} // namespace

// Forks so that the kill ends only the child, while the test process waits and reports how the
// child ended.
CrashRun RunSaveKilledAfter(std::size_t index, const std::string& folder, int calls) {
    const pid_t child = ::fork();
    if (child < 0) return CrashRun::Broken;
    if (child == 0) {
        KillingFileSystem fs(calls);
        // The child leaves by _exit, so it runs no atexit handlers or static destructors of the
        // copied test process. A save that throws exits with status 3.
        try {
            RunCrashSave(CrashCases[index], folder, fs);
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    // A failed wait cannot tell how the child ended, so the run is Broken.
    if (::waitpid(child, &status, 0) != child) return CrashRun::Broken;
    // Killed means the count ran out before the save returned, and Finished means the save
    // completed within the allowed calls. Any other end, such as status 3 or another signal, is
    // Broken.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return CrashRun::Killed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return CrashRun::Finished;
    return CrashRun::Broken;
}

} // namespace veltrix::testing
