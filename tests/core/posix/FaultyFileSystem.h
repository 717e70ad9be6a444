#pragma once
// The POSIX file calls with faults on demand, and the error numbers the
// portable tests name.

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "system/posix/FileSystem.h"

namespace veltrix::testing {

constexpr int DiskFullError = ENOSPC;
constexpr int AccessDeniedError = EACCES;
constexpr int InputOutputError = EIO;
constexpr const char* InputOutputErrorText = "I/O error 5";
// A read that may well work a moment later.
constexpr int PassingReadError = EMFILE;

// Files the tests make get the usual permission bits, whatever the runner's
// umask.
class FileModeMask {
public:
    FileModeMask() : old_(umask(022)) {}
    ~FileModeMask() { umask(old_); }
    FileModeMask(const FileModeMask&) = delete;
    FileModeMask& operator=(const FileModeMask&) = delete;

private:
    mode_t old_;
};

struct FaultyFileSystem : FileSystem {
    int openError = 0;       // every open
    int createError = 0;     // opens that would create a file
    int openWriteError = 0;  // opening an existing file for writing
    int writeError = 0;
    std::size_t writeAllowance = SIZE_MAX;  // bytes written before writeError strikes
    bool writeErrorOnce = false;            // the write error strikes once, later writes succeed
    int fsyncError = 0;
    int folderFsyncError = 0;  // flushing a folder, not a file
    int truncateError = 0;
    int renameError = 0;     // every way of renaming: rename, renameat2, link
    int noReplaceError = 0;  // renameat2 alone, as on a file system that cannot promise it
    std::function<void(const char* to)> beforeRename;  // another program acting just before
    std::function<void(int fd)> beforeFlock;
    int readError = 0;
    std::size_t readErrorTimes = SIZE_MAX;  // then EIO, so that a loop on readError cannot hang
    int unlinkError = 0;  // with renameError: a save that dies before its rename leaves its temporary file

    int Open(const char* path, int flags, mode_t mode) override {
        const bool creates = (flags & O_CREAT) != 0;
        const bool writes = (flags & O_ACCMODE) != O_RDONLY;
        if (int e = openError ? openError : creates ? createError : writes ? openWriteError : 0) return Fail(e);
        return FileSystem::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override {
        if (writeError && writeAllowance == 0) {
            const int error = writeError;
            if (writeErrorOnce) writeError = 0, writeAllowance = SIZE_MAX;
            return Fail(error);
        }
        if (size > writeAllowance) size = writeAllowance;
        const ssize_t written = FileSystem::Write(fd, buffer, size);
        if (written > 0 && writeAllowance != SIZE_MAX) writeAllowance -= static_cast<std::size_t>(written);
        return written;
    }
    int Fsync(int fd) override {
        struct stat info {};
        if (folderFsyncError && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) return Fail(folderFsyncError);
        return fsyncError ? Fail(fsyncError) : FileSystem::Fsync(fd);
    }
    int Ftruncate(int fd, off_t size) override {
        return truncateError ? Fail(truncateError) : FileSystem::Ftruncate(fd, size);
    }
    int Rename(const char* from, const char* to) override {
        if (beforeRename) beforeRename(to);
        return renameError ? Fail(renameError) : FileSystem::Rename(from, to);
    }
    int RenameNoReplace(const char* from, const char* to) override {
        if (beforeRename) beforeRename(to);
        if (int e = renameError ? renameError : noReplaceError) return Fail(e);
        return FileSystem::RenameNoReplace(from, to);
    }
    int Link(const char* from, const char* to) override {
        if (beforeRename) beforeRename(to);
        return renameError ? Fail(renameError) : FileSystem::Link(from, to);
    }
    int Flock(int fd, int operation) override {
        if (beforeFlock) beforeFlock(fd);
        return FileSystem::Flock(fd, operation);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (!readError) return FileSystem::Read(fd, buffer, size);
        if (readErrorTimes == 0) return Fail(EIO);
        if (readErrorTimes != SIZE_MAX) --readErrorTimes;
        return Fail(readError);
    }
    int Unlink(const char* path) override { return unlinkError ? Fail(unlinkError) : FileSystem::Unlink(path); }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
};

} // namespace veltrix::testing
