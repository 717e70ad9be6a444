#include "core/files/FileLock.h"

// flock() locks belong to the open file, so a copy that dies lets go at once
// and a second lock in the same process waits like any other copy.

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "core/files/FileError.h"

namespace veltrix {

namespace {
constexpr auto RetryEvery = std::chrono::milliseconds(20);
} // namespace

void HeldLock::Close(std::intptr_t handle) {
    ::close(static_cast<int>(handle));  // the lock goes with the descriptor
}

std::optional<HeldLock> LockFile(const std::string& path, std::chrono::milliseconds patience) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowFileError(errno, PathUse::CreateNew);
    HeldLock held(fd);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return held;
        if (errno != EWOULDBLOCK && errno != EINTR) ThrowFileError(errno, PathUse::Transfer);
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(RetryEvery);
    }
}

} // namespace veltrix
