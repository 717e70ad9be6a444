#pragma once
// An advisory lock that every copy of the game on this machine respects: a
// file of its own, locked whole, held for one read-change-write step of a
// shared file and never while the game waits for the player. The lock file
// stays; removing it could let two copies lock two different files.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace veltrix {

class HeldLock {
public:
    HeldLock(HeldLock&& other) noexcept : handle_(other.handle_) { other.handle_ = NoHandle; }
    HeldLock& operator=(HeldLock&& other) noexcept;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock();

private:
    friend std::optional<HeldLock> LockFile(const std::string&, std::chrono::milliseconds);
    static constexpr std::intptr_t NoHandle = -1;
    explicit HeldLock(std::intptr_t handle) : handle_(handle) {}
    void Release();
    // Each system's own; closing lets go of the lock.
    static void Close(std::intptr_t handle);
    std::intptr_t handle_;  // the system's descriptor or handle of the lock file
};

// Locks the file at `path`, making it when missing, and waits at most
// `patience` for another copy to let go: nothing when the wait ran out (a
// copy that hangs never stops this one for good). A FileError when the
// lock file cannot be made or locked at all.
std::optional<HeldLock> LockFile(const std::string& path, std::chrono::milliseconds patience);

} // namespace veltrix
