#pragma once
// The Windows file calls with faults on demand, and the error numbers the
// portable tests name.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/windows/FileSystem.h"

namespace veltrix::testing {

constexpr int DiskFullError = ERROR_DISK_FULL;
constexpr int AccessDeniedError = ERROR_ACCESS_DENIED;
constexpr int InputOutputError = ERROR_IO_DEVICE;
constexpr const char* InputOutputErrorText = "I/O error 1117";
// A read that may well work a moment later: another copy is replacing the file.
constexpr DWORD PassingReadError = ERROR_SHARING_VIOLATION;

// Windows has no permission mask to set.
class FileModeMask {};

struct FaultyFileSystem : FileSystem {
    DWORD openError = 0;       // every open
    DWORD createError = 0;     // opens that create a file
    DWORD openWriteError = 0;  // opening an existing file for writing
    DWORD writeError = 0;
    std::size_t writeAllowance = SIZE_MAX;  // bytes written before writeError strikes
    bool writeErrorOnce = false;            // the write error strikes once, later writes succeed
    DWORD flushError = 0;
    DWORD replaceError = 0;
    DWORD renameError = 0;  // moves
    DWORD readError = 0;
    DWORD removeError = 0;
    std::vector<std::string> calls;  // "replace" and "move", in order
    std::function<void(const std::wstring& to)> beforeMove;  // another program acting just before a move or replace
    SYSTEMTIME now{2026, 12, 0, 13, 1, 15, 0, 0};             // the local time

    HANDLE Open(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) override {
        const bool creates = disposition == CREATE_NEW || disposition == CREATE_ALWAYS;
        const bool writes = (access & GENERIC_WRITE) != 0;
        if (DWORD e = openError ? openError : creates ? createError : writes ? openWriteError : 0) {
            ::SetLastError(e);
            return INVALID_HANDLE_VALUE;
        }
        return FileSystem::Open(path, access, sharing, disposition, flags);
    }
    bool Write(HANDLE file, const void* buffer, DWORD size, DWORD* written) override {
        if (writeError && writeAllowance == 0) {
            const DWORD error = writeError;
            if (writeErrorOnce) writeError = 0, writeAllowance = SIZE_MAX;
            return Fail(error);
        }
        if (size > writeAllowance) size = static_cast<DWORD>(writeAllowance);
        const bool done = FileSystem::Write(file, buffer, size, written);
        if (done && writeAllowance != SIZE_MAX) writeAllowance -= *written;
        return done;
    }
    bool Flush(HANDLE file) override { return flushError ? Fail(flushError) : FileSystem::Flush(file); }
    bool Replace(const std::wstring& target, const std::wstring& replacement) override {
        calls.push_back("replace");
        if (beforeMove) beforeMove(target);
        return replaceError ? Fail(replaceError) : FileSystem::Replace(target, replacement);
    }
    bool Move(const std::wstring& from, const std::wstring& to, DWORD flags) override {
        calls.push_back("move");
        if (beforeMove) beforeMove(to);
        return renameError ? Fail(renameError) : FileSystem::Move(from, to, flags);
    }
    bool Read(HANDLE file, void* buffer, DWORD size, DWORD* got) override {
        return readError ? Fail(readError) : FileSystem::Read(file, buffer, size, got);
    }
    SYSTEMTIME LocalTime() override { return now; }
    bool Remove(const std::wstring& path) override { return removeError ? Fail(removeError) : FileSystem::Remove(path); }

private:
    static bool Fail(DWORD error) {
        ::SetLastError(error);
        return false;
    }
};

} // namespace veltrix::testing
