#include "core/files/SafeFile.h"

// A symbolic link is followed to the file it names, which keeps its
// permission bits; a folder that refuses new files has a writable file
// written in place, its old bytes put back on failure. A name of more than
// 241 bytes is cut in its temporary name, which could then be another
// target's, so its leftovers stay. A save holds its temporary file under
// flock() until the rename is done; a process that dies loses its locks, so
// its leftover is free for the next save's clean-up at once.

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/files/BoundedRead.h"
#include "core/files/FileError.h"
#include "core/files/TemporaryNames.h"
#include "core/files/UnsavedCopies.h"
#include "system/posix/FileSystem.h"

namespace veltrix {

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t FileSystem::Write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
off_t FileSystem::Lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int FileSystem::Ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int FileSystem::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int FileSystem::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Stat(const char* path, struct stat* info) { return ::stat(path, info); }
int FileSystem::Lstat(const char* path, struct stat* info) { return ::lstat(path, info); }
ssize_t FileSystem::Readlink(const char* path, char* buffer, std::size_t size) {
    return ::readlink(path, buffer, size);
}
int FileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileSystem::Unlink(const char* path) { return ::unlink(path); }
int FileSystem::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int FileSystem::Link(const char* from, const char* to) { return ::link(from, to); }
int FileSystem::Flock(int fd, int operation) { return ::flock(fd, operation); }
std::vector<std::string> FileSystem::ListFolder(const char* path) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(path);
    if (!folder) return names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

FileSystem& SystemFileSystem() {
    static FileSystem system;
    return system;
}

namespace {

constexpr int MaxLinkHops = 40;
// An interrupted call is tried again, but not for ever: a signal that keeps
// coming makes a passing error instead of a hang.
constexpr int InterruptRetries = 16;

// Closes on every way out; a failing close is checked where it matters.
class Descriptor {
public:
    Descriptor(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) fs_.Close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    FileSystem& fs_;
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CheckName(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) ThrowFileError(EINVAL, PathUse::OpenExisting);
}

struct Target {
    std::string Path;
    bool Exists = false;
    struct stat Info {};
};

// Follows symbolic links to the file they name, which need not exist yet.
Target ResolveTarget(const std::string& path, FileSystem& fs) {
    Target target;
    target.Path = path;
    for (int hops = 0;; ++hops) {
        if (fs.Lstat(target.Path.c_str(), &target.Info) != 0) {
            if (errno == ENOENT) return target;  // a missing folder shows when creating
            ThrowFileError(errno, PathUse::CreateNew);
        }
        if (!S_ISLNK(target.Info.st_mode)) {
            target.Exists = true;
            return target;
        }
        if (hops >= MaxLinkHops) ThrowFileError(ELOOP, PathUse::CreateNew);
        char buffer[4096];
        const ssize_t size = fs.Readlink(target.Path.c_str(), buffer, sizeof buffer);
        if (size < 0) ThrowFileError(errno, PathUse::CreateNew);
        if (static_cast<std::size_t>(size) >= sizeof buffer) ThrowFileError(ENAMETOOLONG, PathUse::CreateNew);
        std::string link(buffer, static_cast<std::size_t>(size));
        if (link.empty()) ThrowFileError(ENOENT, PathUse::CreateNew);
        target.Path = link.front() == '/' ? link : FolderOf(target.Path) + "/" + link;
    }
}

void WriteAll(FileSystem& fs, int fd, std::string_view bytes) {
    int interrupts = 0;
    while (!bytes.empty()) {
        const ssize_t written = fs.Write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR && ++interrupts < InterruptRetries) continue;
            ThrowFileError(errno, PathUse::Transfer);
        }
        if (written == 0) ThrowFileError(ENOSPC, PathUse::Transfer);
        interrupts = 0;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// One read of up to `size` bytes; 0 at the end of the file.
std::size_t ReadSome(FileSystem& fs, int fd, char* buffer, std::size_t size) {
    for (int interrupts = 0;;) {
        const ssize_t got = fs.Read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR && ++interrupts < InterruptRetries) continue;
        ThrowFileError(errno, PathUse::Transfer);
    }
}

// Reads up to `size` bytes, fewer only at the end of the file.
std::size_t ReadAll(FileSystem& fs, int fd, char* buffer, std::size_t size) {
    return ReadUpTo(buffer, size, [&](char* where, std::size_t most) { return ReadSome(fs, fd, where, most); });
}

int OpenRetrying(FileSystem& fs, const std::string& path, int flags, mode_t mode) {
    for (int interrupts = 0;; ++interrupts) {
        const int fd = fs.Open(path.c_str(), flags, mode);
        if (fd >= 0 || errno != EINTR || interrupts + 1 >= InterruptRetries) return fd;
    }
}

// Whether `fd` is still the file named `path`: a clean-up may take a name
// between the calls that open and lock its file.
bool IsFileAt(FileSystem& fs, int fd, const std::string& path) {
    struct stat held {}, named {};
    return fs.Fstat(fd, &held) == 0 && fs.Lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool LockIsTaken(int error) { return error == EWOULDBLOCK || error == EAGAIN || error == EINTR; }

std::string TempName(const std::string& folder, const std::string& name) {
    return folder + "/" + TemporaryNameFor(name, NewTemporaryTag());
}

// Opens a leftover to lock it, not to read it: a save killed after giving
// its file the target's permission bits may have left it write-only.
int OpenLeftover(FileSystem& fs, const std::string& path) {
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = fs.Open(path.c_str(), O_RDONLY | Flags, 0);
    return fd >= 0 || errno != EACCES ? fd : fs.Open(path.c_str(), O_WRONLY | Flags, 0);
}

// A save killed before its rename leaves its temporary file; nothing else
// would ever remove it. A file that a running save holds locked is that
// save's own and stays. Failures here cost nothing but the leftover.
void RemoveLeftovers(FileSystem& fs, const std::string& folder, const std::string& name) {
    for (const std::string& entry : LeftoversOf(name, [&] { return fs.ListFolder(folder.c_str()); })) {
        const std::string leftover = folder + "/" + entry;
        const int fd = OpenLeftover(fs, leftover);
        if (fd < 0) continue;
        Descriptor held(fs, fd);
        if (fs.Flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        // Another clean-up may have taken the name since it was opened, and a
        // new save made its file under it.
        if (IsFileAt(fs, fd, leftover)) (void)fs.Unlink(leftover.c_str());
    }
}

// A new temporary file for the target, locked: nothing under the name
// before, and no clean-up that can take it afterwards. Closed and left
// where it is when a clean-up took it first, since that clean-up removes it.
int CreateLockedTemp(FileSystem& fs, const std::string& folder, const std::string& name, std::string& tempPath) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = TempName(folder, name);
        const int fd = OpenRetrying(fs, tempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        Descriptor temp(fs, fd);
        if (fs.Flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Where the file system has no locks, no clean-up can take the
            // file either.
            if (!LockIsTaken(errno)) return temp.Release();
            continue;
        }
        if (IsFileAt(fs, fd, tempPath)) return temp.Release();
    }
    errno = EAGAIN;
    return -1;
}

// Makes the rename last through a power cut where the system allows it. The
// save is complete once the rename is done, so a failure here is not one.
void FlushFolder(FileSystem& fs, const std::string& folder) {
    const int fd = fs.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    Descriptor dir(fs, fd);
    (void)fs.Fsync(fd);
}

// The whole file as it is now, so a failed overwrite can put it back.
std::string ReadWhole(FileSystem& fs, const std::string& path) {
    const int fd = OpenRetrying(fs, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) ThrowFileError(errno, PathUse::OpenExisting);
    Descriptor file(fs, fd);
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const std::size_t got = ReadAll(fs, fd, buffer, sizeof buffer);
        bytes.append(buffer, got);
        if (got < sizeof buffer) return bytes;
    }
}

void WriteFrom(FileSystem& fs, int fd, std::string_view bytes) {
    if (fs.Lseek(fd, 0, SEEK_SET) != 0) ThrowFileError(errno, PathUse::Transfer);
    WriteAll(fs, fd, bytes);
    if (fs.Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) ThrowFileError(errno, PathUse::Transfer);
    if (fs.Fsync(fd) != 0) ThrowFileError(errno, PathUse::Transfer);
}

// The folder takes no new files: overwrite the old bytes first and cut the
// tail afterwards, so the file needs no more room than it had. A failure
// part-way would leave old and new bytes mixed; the old ones go back (they
// fit, as they did before) and the failure is reported.
void WriteInPlace(FileSystem& fs, Descriptor& file, const std::string& path, std::string_view bytes) {
    const std::string old = ReadWhole(fs, path);
    try {
        WriteFrom(fs, file.Get(), bytes);
    } catch (...) {
        try {
            WriteFrom(fs, file.Get(), old);
        } catch (...) {
            // Nothing more can be done; the first failure is the one to tell.
        }
        throw;
    }
    if (fs.Close(file.Release()) != 0) ThrowFileError(errno, PathUse::Transfer);
}

} // namespace

void SaveFileSafely(const std::string& path, std::string_view bytes, FileSystem& fs) {
    CheckName(path);
    const Target target = ResolveTarget(path, fs);
    int oldFd = -1;
    if (target.Exists) {
        if (!S_ISREG(target.Info.st_mode)) ThrowFileError(EISDIR, PathUse::OpenExisting);
        // A file the player may not write stays refused, whatever its folder
        // allows; opening without truncation leaves it as it is.
        oldFd = fs.Open(target.Path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (oldFd < 0) ThrowFileError(errno, PathUse::OpenExisting);
    }
    Descriptor old(fs, oldFd);

    const std::string folder = FolderOf(target.Path);
    std::string tempPath;
    const int tempFd = CreateLockedTemp(fs, folder, NameOf(target.Path), tempPath);
    if (tempFd < 0) {
        const int error = errno;
        if (old.Get() >= 0 && (error == EACCES || error == EPERM)) {
            WriteInPlace(fs, old, target.Path, bytes);
            return;
        }
        ThrowFileError(error, PathUse::CreateNew);
    }

    Descriptor temp(fs, tempFd);
    try {
        WriteAll(fs, temp.Get(), bytes);
        if (target.Exists) {
            // Owner first: changing it may clear set-id bits.
            if (target.Info.st_uid != geteuid() || target.Info.st_gid != getegid())
                (void)fs.Fchown(temp.Get(), target.Info.st_uid, target.Info.st_gid);
            if (fs.Fchmod(temp.Get(), target.Info.st_mode & 07777) != 0) ThrowFileError(errno, PathUse::Transfer);
        }
        if (fs.Fsync(temp.Get()) != 0) ThrowFileError(errno, PathUse::Transfer);
        if (fs.Rename(tempPath.c_str(), target.Path.c_str()) != 0) ThrowFileError(errno, PathUse::CreateNew);
    } catch (...) {
        fs.Unlink(tempPath.c_str());
        throw;
    }
    // The bytes were flushed before the rename: a late close error changes
    // nothing of the saved file. Closing gives up the lock.
    (void)fs.Close(temp.Release());
    RemoveLeftovers(fs, folder, NameOf(target.Path));
    FlushFolder(fs, folder);
}

LoadedFile LoadFileSafely(const std::string& path, std::size_t limit, FileSystem& fs) {
    CheckName(path);
    // Without blocking: a FIFO with no writer would otherwise hang the game
    // before the check below could refuse it.
    const int fd = OpenRetrying(fs, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        const int error = errno;
        struct stat folder {};
        if (error == ENOENT &&
            (fs.Stat(FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)))
            ThrowFileError(ENOTDIR, PathUse::OpenExisting);
        ThrowFileError(error, PathUse::OpenExisting);
    }
    Descriptor file(fs, fd);
    struct stat info {};
    if (fs.Fstat(fd, &info) != 0) ThrowFileError(errno, PathUse::Transfer);
    if (!S_ISREG(info.st_mode)) ThrowFileError(S_ISDIR(info.st_mode) ? EISDIR : EACCES, PathUse::OpenExisting);

    LoadedFile loaded =
        ReadAtMost(limit, [&](char* where, std::size_t most) { return ReadSome(fs, fd, where, most); });
    if (fs.Close(file.Release()) != 0) ThrowFileError(errno, PathUse::Transfer);
    return loaded;
}

bool NameIsFree(const std::string& path, FileSystem& fs) {
    struct stat info {};
    return fs.Lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

RenameOutcome RenameWithoutReplacing(const std::string& from, const std::string& to, FileSystem& fs) {
    if (fs.RenameNoReplace(from.c_str(), to.c_str()) == 0) return RenameOutcome::Renamed;
    if (errno == EEXIST) return RenameOutcome::NameTaken;
    if (errno != EINVAL && errno != ENOSYS) return RenameOutcome::Failed;
    // The file system cannot promise a rename that never replaces: a second
    // name, which is refused when taken, then the first one goes.
    if (fs.Link(from.c_str(), to.c_str()) != 0)
        return errno == EEXIST ? RenameOutcome::NameTaken : RenameOutcome::Failed;
    if (fs.Unlink(from.c_str()) != 0) {
        (void)fs.Unlink(to.c_str());
        return RenameOutcome::Failed;
    }
    return RenameOutcome::Renamed;
}

std::vector<std::string> UnsavedCopiesOf(const std::string& path, FileSystem& fs) {
    if (path.empty() || path.find('\0') != std::string::npos) return {};
    return UnsavedNamesNewestFirst(path, NameOf(path), fs.ListFolder(FolderOf(path).c_str()));
}

} // namespace veltrix
