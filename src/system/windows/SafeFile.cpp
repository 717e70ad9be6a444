#include "core/files/SafeFile.h"

// Paths are UTF-8 in the game and UTF-16 for Windows, so any name the player
// types works. A save writes a temporary file beside the target, flushes it
// and puts it in the target's place with ReplaceFileW (which keeps the old
// file's attributes and security) or, for a new file or where the file
// system cannot replace, MoveFileExW. A file that is read-only or that
// another program holds open stays as it was, and the save says so. A save
// holds its temporary file open until it is in place; the clean-up of
// leftovers opens each without sharing, which fails while any save holds
// it, and deletes it on close. A process that dies loses its handles, so
// its leftover goes with the next save.

#include "core/files/BoundedRead.h"
#include "core/files/FileError.h"
#include "core/files/TemporaryNames.h"
#include "core/files/UnsavedCopies.h"
#include "system/windows/FileSystem.h"

namespace veltrix {

HANDLE FileSystem::Open(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) {
    return ::CreateFileW(path.c_str(), access, sharing, nullptr, disposition, flags, nullptr);
}
bool FileSystem::Read(HANDLE file, void* buffer, DWORD size, DWORD* got) {
    return ::ReadFile(file, buffer, size, got, nullptr) != 0;
}
bool FileSystem::Write(HANDLE file, const void* buffer, DWORD size, DWORD* written) {
    return ::WriteFile(file, buffer, size, written, nullptr) != 0;
}
bool FileSystem::Flush(HANDLE file) { return ::FlushFileBuffers(file) != 0; }
bool FileSystem::Close(HANDLE file) { return ::CloseHandle(file) != 0; }
DWORD FileSystem::FileType(HANDLE file) { return ::GetFileType(file); }
DWORD FileSystem::Attributes(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }
bool FileSystem::Replace(const std::wstring& target, const std::wstring& replacement) {
    return ::ReplaceFileW(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr) != 0;
}
bool FileSystem::Move(const std::wstring& from, const std::wstring& to, DWORD flags) {
    return ::MoveFileExW(from.c_str(), to.c_str(), flags) != 0;
}
bool FileSystem::Remove(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != 0; }
std::vector<std::wstring> FileSystem::ListFolder(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return names;
}

SYSTEMTIME FileSystem::LocalTime() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now;
}

FileSystem& SystemFileSystem() {
    static FileSystem system;
    return system;
}

namespace {

[[noreturn]] void ThrowLastError(PathUse use) { ThrowFileError(static_cast<int>(::GetLastError()), use); }

// Closes on every way out; a failing close is checked where it matters.
class Handle {
public:
    Handle(FileSystem& fs, HANDLE handle) : fs_(fs), handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) fs_.Close(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    HANDLE Release() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    FileSystem& fs_;
    HANDLE handle_;
};

// A name that is not UTF-8, or holds a NUL, names no file.
std::wstring WidePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) ThrowFileError(ERROR_INVALID_NAME, PathUse::CreateNew);
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                                           nullptr, 0);
    if (size <= 0) ThrowFileError(ERROR_INVALID_NAME, PathUse::CreateNew);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(),
                          size);
    for (wchar_t& unit : wide)
        if (unit == L'/') unit = L'\\';
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), size, nullptr,
                              nullptr);
    return narrow;
}

std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\:");
    if (slash == std::wstring::npos) return L".";
    if (path[slash] == L':') return path.substr(0, slash + 1) + L".";
    if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L':')) return folder + name;
    return folder + L"\\" + name;
}

std::wstring TempPath(const std::wstring& folder, const std::wstring& name) {
    return InFolder(folder, TemporaryNameFor(name, NewTemporaryTag()));
}

// A save killed before its move leaves its temporary file; nothing else
// would ever remove it. One that a running save holds open is that save's
// own and stays: opening it without sharing fails then. Failures here cost
// nothing but the leftover.
void RemoveLeftovers(FileSystem& fs, const std::wstring& folder, const std::wstring& name) {
    for (const std::wstring& entry : LeftoversOf(name, [&] { return fs.ListFolder(folder); })) {
        const HANDLE leftover = fs.Open(InFolder(folder, entry), DELETE, 0, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE);
        if (leftover != INVALID_HANDLE_VALUE) (void)fs.Close(leftover);
    }
}

void WriteAll(FileSystem& fs, HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!fs.Write(file, bytes.data(), chunk, &written)) ThrowLastError(PathUse::Transfer);
        if (written == 0) ThrowFileError(ERROR_DISK_FULL, PathUse::Transfer);
        bytes.remove_prefix(written);
    }
}

// The target as it is: a file that may be written, or nothing yet. A file
// another program holds open without sharing shows here, before anything
// is written.
bool CheckTarget(FileSystem& fs, const std::wstring& path) {
    const DWORD attributes = fs.Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return false;
        ThrowFileError(static_cast<int>(error), PathUse::CreateNew);
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        ThrowFileError(ERROR_ACCESS_DENIED, PathUse::OpenExisting);
    Handle file(fs, fs.Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError(PathUse::OpenExisting);
    if (fs.FileType(file.Get()) != FILE_TYPE_DISK) ThrowFileError(ERROR_ACCESS_DENIED, PathUse::OpenExisting);
    return true;
}

// Errors that mean the target may not be touched now; trying another way
// would not change that.
bool IsRefusal(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_WRITE_PROTECT;
}

// Another program may make the same name at the same moment; a move
// without MOVEFILE_REPLACE_EXISTING never takes its file.
bool IsTakenName(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

// Writes `bytes` to a file of their own at `path`, which must be new.
bool WriteNewFile(FileSystem& fs, const std::wstring& path, std::string_view bytes) {
    Handle file(fs, fs.Open(path, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
    if (file.Get() == INVALID_HANDLE_VALUE) return false;
    try {
        WriteAll(fs, file.Get(), bytes);
        if (fs.Flush(file.Get()) && fs.Close(file.Release())) return true;
    } catch (const FileError&) {
    }
    if (file.Get() != INVALID_HANDLE_VALUE) fs.Close(file.Release());
    fs.Remove(path);
    return false;
}

// Puts the bytes of a save that are all there is of it under a name no
// clean-up takes: the temporary file moved there, or where it cannot move,
// a copy. That name, or empty when neither could be made.
std::string KeepUnsaved(FileSystem& fs, const std::wstring& temp, const std::string& path, std::string_view bytes) {
    const SYSTEMTIME now = fs.LocalTime();
    const std::string stamp = UnsavedStamp(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    for (int number = 1; number < 1000; ++number) {
        const std::string kept = UnsavedName(path, stamp, number);
        if (fs.Move(temp, WidePath(kept), MOVEFILE_WRITE_THROUGH)) return kept;
        if (!IsTakenName(::GetLastError())) break;
    }
    for (int number = 1; number < 1000; ++number) {
        const std::string kept = UnsavedName(path, stamp, number);
        if (WriteNewFile(fs, WidePath(kept), bytes)) {
            fs.Remove(temp);
            return kept;
        }
        if (!IsTakenName(::GetLastError())) break;
    }
    return {};
}

// A replace that got half-way may have taken the old file away and left
// the new bytes under the temporary name: if the move after it fails too,
// they are kept under a name of their own and the error names it. Only
// when even that fails do they stay where they are (`tempIsTheOnlyCopy`).
// False when a clean-up took the temporary file before it could be used.
bool PutInPlace(FileSystem& fs, Handle& file, const std::wstring& temp, const std::wstring& target,
                const std::string& path, bool exists, std::string_view bytes, bool& tempIsTheOnlyCopy) {
    constexpr DWORD MoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    bool halfWay = false;
    if (exists) {
        // ReplaceFileW refuses a file held open, however shared (Wine at
        // least): the file is let go just before, and a clean-up may take
        // it in that moment.
        (void)fs.Close(file.Release());
        if (fs.Replace(target, temp)) return true;
        const DWORD error = ::GetLastError();
        if (fs.Attributes(temp) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND &&
            fs.Attributes(target) != INVALID_FILE_ATTRIBUTES)
            return false;
        if (IsRefusal(error)) ThrowFileError(static_cast<int>(error), PathUse::CreateNew);
        halfWay = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    }
    if (fs.Move(temp, target, MoveFlags)) return true;
    const DWORD error = ::GetLastError();
    if (halfWay) {
        const std::string kept = KeepUnsaved(fs, temp, path, bytes);
        if (!kept.empty())
            throw FileError(KeptSaveText(FileErrorText(static_cast<int>(error), PathUse::CreateNew), kept));
        tempIsTheOnlyCopy = true;
    }
    ThrowFileError(static_cast<int>(error), PathUse::CreateNew);
}

} // namespace

void SaveFileSafely(const std::string& path, std::string_view bytes, FileSystem& fs) {
    const std::wstring target = WidePath(path);
    const bool exists = CheckTarget(fs, target);
    const std::wstring folder = FolderOf(target);
    const std::wstring name = NameOf(target);

    // Made and held in one call, so no clean-up can take it while it is
    // held. Shared for the move, which renames it while held.
    constexpr DWORD TempSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;
    for (int round = 0;; ++round) {
        std::wstring temp;
        HANDLE created = INVALID_HANDLE_VALUE;
        for (int attempt = 0; attempt < 16 && created == INVALID_HANDLE_VALUE; ++attempt) {
            temp = TempPath(folder, name);
            created = fs.Open(temp, GENERIC_WRITE, TempSharing, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
            if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
        }
        if (created == INVALID_HANDLE_VALUE) ThrowLastError(PathUse::CreateNew);

        Handle file(fs, created);
        bool tempIsTheOnlyCopy = false;
        bool done = false;
        try {
            WriteAll(fs, file.Get(), bytes);
            if (!fs.Flush(file.Get())) ThrowLastError(PathUse::Transfer);
            done = PutInPlace(fs, file, temp, target, path, exists, bytes, tempIsTheOnlyCopy);
        } catch (...) {
            if (file.Get() != INVALID_HANDLE_VALUE) fs.Close(file.Release());
            if (!tempIsTheOnlyCopy) fs.Remove(temp);  // when it is still there
            throw;
        }
        // The bytes were flushed before the move: a late close error
        // changes nothing of the saved file.
        if (file.Get() != INVALID_HANDLE_VALUE) (void)fs.Close(file.Release());
        if (done) break;
        // Taken in the moment it was let go: another copy is saving the
        // same file right now.
        if (round == 3) ThrowFileError(ERROR_SHARING_VIOLATION, PathUse::CreateNew);
    }
    RemoveLeftovers(fs, folder, name);
}

LoadedFile LoadFileSafely(const std::string& path, std::size_t limit, FileSystem& fs) {
    const std::wstring wide = WidePath(path);
    Handle file(fs, fs.Open(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (file.Get() == INVALID_HANDLE_VALUE) ThrowLastError(PathUse::OpenExisting);
    // A device (NUL, CON, a pipe) could block or never end.
    if (fs.FileType(file.Get()) != FILE_TYPE_DISK) ThrowFileError(ERROR_ACCESS_DENIED, PathUse::OpenExisting);

    LoadedFile loaded = ReadAtMost(limit, [&](char* where, std::size_t most) -> std::size_t {
        DWORD got = 0;
        if (!fs.Read(file.Get(), where, most > (1u << 30) ? (1u << 30) : static_cast<DWORD>(most), &got))
            ThrowLastError(PathUse::Transfer);
        return got;
    });
    if (!fs.Close(file.Release())) ThrowLastError(PathUse::Transfer);
    return loaded;
}

bool NameIsFree(const std::string& path, FileSystem& fs) {
    std::wstring wide;
    try {
        wide = WidePath(path);
    } catch (const FileError&) {
        return false;  // no file can take that name either
    }
    if (fs.Attributes(wide) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

RenameOutcome RenameWithoutReplacing(const std::string& from, const std::string& to, FileSystem& fs) {
    std::wstring wideFrom, wideTo;
    try {
        wideFrom = WidePath(from);
        wideTo = WidePath(to);
    } catch (const FileError&) {
        return RenameOutcome::Failed;
    }
    // Without MOVEFILE_REPLACE_EXISTING a taken name makes the move fail.
    if (fs.Move(wideFrom, wideTo, MOVEFILE_WRITE_THROUGH)) return RenameOutcome::Renamed;
    return IsTakenName(::GetLastError()) ? RenameOutcome::NameTaken : RenameOutcome::Failed;
}

std::vector<std::string> UnsavedCopiesOf(const std::string& path, FileSystem& fs) {
    std::wstring wide;
    try {
        wide = WidePath(path);
    } catch (const FileError&) {
        return {};
    }
    std::vector<std::string> names;
    for (const std::wstring& entry : fs.ListFolder(FolderOf(wide))) names.push_back(Utf8(entry));
    return UnsavedNamesNewestFirst(path, Utf8(NameOf(wide)), names);
}

} // namespace veltrix
