#pragma once
// The POSIX calls the file code makes. Tests derive from it to make a disk
// fill up or a folder refuse new files (they run as root, where permission
// bits refuse nothing). Calls return like their POSIX namesakes and set errno
// on failure.

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace veltrix {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* buffer, std::size_t size);
    virtual int Fsync(int fd);
    virtual off_t Lseek(int fd, off_t offset, int whence);
    virtual int Ftruncate(int fd, off_t size);
    virtual int Fstat(int fd, struct stat* info);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Close(int fd);
    virtual int Stat(const char* path, struct stat* info);
    virtual int Lstat(const char* path, struct stat* info);
    virtual ssize_t Readlink(const char* path, char* buffer, std::size_t size);
    virtual int Rename(const char* from, const char* to);
    // Fails with EEXIST when `to` exists; EINVAL or ENOSYS where the file
    // system or kernel cannot promise that.
    virtual int RenameNoReplace(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);
    virtual int Flock(int fd, int operation);
    virtual int Unlink(const char* path);
    // Names in a folder, "." and ".." left out; empty when it cannot be read.
    virtual std::vector<std::string> ListFolder(const char* path);
};

} // namespace veltrix
