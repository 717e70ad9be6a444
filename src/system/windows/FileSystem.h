#pragma once
// The Windows calls the file code makes, on wide-character paths. Tests
// derive from it to make a disk fill up or a move fail. Calls return like
// their Windows namesakes and leave the reason in GetLastError().

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace veltrix {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // `flags` as CreateFileW takes them: FILE_ATTRIBUTE_NORMAL, or with
    // FILE_FLAG_DELETE_ON_CLOSE.
    virtual HANDLE Open(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags);
    virtual bool Read(HANDLE file, void* buffer, DWORD size, DWORD* got);
    virtual bool Write(HANDLE file, const void* buffer, DWORD size, DWORD* written);
    virtual bool Flush(HANDLE file);
    virtual bool Close(HANDLE file);
    virtual DWORD FileType(HANDLE file);
    virtual DWORD Attributes(const std::wstring& path);
    // Puts `replacement` in the place of the existing `target`.
    virtual bool Replace(const std::wstring& target, const std::wstring& replacement);
    virtual bool Move(const std::wstring& from, const std::wstring& to, DWORD flags);
    virtual bool Remove(const std::wstring& path);
    // Names in a folder, "." and ".." left out; empty when it cannot be read.
    virtual std::vector<std::wstring> ListFolder(const std::wstring& folder);
    virtual SYSTEMTIME LocalTime();
};

} // namespace veltrix
