/*
 * Takes an exclusive lock on a whole file and waits a bounded time for it. LockFile opens or
 * creates the path with full sharing, so other copies can open it too. It then tries a
 * non-blocking lock every 20 ms until the lock holds, the patience runs out and an empty optional
 * comes back, or an error other than a busy lock throws. The lock lasts as long as the handle
 * inside HeldLock.
 */
#include "core/files/FileLock.h"

// LockFileEx locks belong to the handle, so a copy that dies lets go at once
// and a second lock in the same process waits like any other copy.

#include <thread>

#include "core/files/FileError.h"
#include "system/windows/FileSystem.h"

namespace veltrix {

namespace {

constexpr auto RetryEvery = std::chrono::milliseconds(20);

std::wstring Wide(const std::string& path) {
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                                           nullptr, 0);
    if (path.empty() || size <= 0) ThrowFileError(ERROR_INVALID_NAME, PathUse::CreateNew);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(),
                          size);
    return wide;
}

bool LockWhole(HANDLE file) {
    OVERLAPPED from{};
    // Offset zero and MAXDWORD in both length halves cover every byte, also past the end. Failing
    // at once leaves the waiting to LockFile's loop.
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

} // namespace

void HeldLock::Close(std::intptr_t handle) {
    ::CloseHandle(reinterpret_cast<HANDLE>(handle));  // the lock goes with the handle
}

std::optional<HeldLock> LockFile(const std::string& path, std::chrono::milliseconds patience) {
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowFileError(static_cast<int>(::GetLastError()), PathUse::CreateNew);
    HeldLock held(reinterpret_cast<std::intptr_t>(file));
    // The lock is tried before the deadline is checked, so zero patience still gives one try. With
    // 50 ms it tries at about 0, 20, 40 and 60 ms.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (LockWhole(file)) return held;
        const DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            ThrowFileError(static_cast<int>(error), PathUse::Transfer);
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(RetryEvery);
    }
}

} // namespace veltrix
