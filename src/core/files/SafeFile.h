#pragma once
// Files on disk for saved games and the high-score table: a save never
// destroys the previous file, a load reads only regular files and never
// blocks. Every failure is a FileError. Each system makes its own calls
// (src/system/<system>/SafeFile.cpp); the naming of temporary files and the
// read loops are the core's (TemporaryNames.h, BoundedRead.h). Paths are
// UTF-8 everywhere.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

// The system calls the file code makes, so tests can make a disk fill up or
// a folder refuse new files. Declared by each system's FileSystem.h.
class FileSystem;

// The real system.
FileSystem& SystemFileSystem();

// Replaces the file at `path` with `bytes` in one step: a hidden temporary
// file in the same folder is written, flushed and moved over it. Hidden
// temporary files that an interrupted save of the same target left behind
// are removed by the next save of that target, and only those: a save holds
// its own temporary file locked until it is in place, and the clean-up takes
// only files no running save holds. When a failure may have taken the old
// file away, the new bytes are kept under a name of UnsavedCopiesOf and the
// FileError names it.
void SaveFileSafely(const std::string& path, std::string_view bytes, FileSystem& fs = SystemFileSystem());

struct LoadedFile {
    std::string Bytes;
    bool CutShort = false;  // the file went on beyond the limit
};

// Reads at most `limit` bytes of a regular file.
LoadedFile LoadFileSafely(const std::string& path, std::size_t limit, FileSystem& fs = SystemFileSystem());

// Whether nothing at all, not even a dangling link, has this name.
bool NameIsFree(const std::string& path, FileSystem& fs = SystemFileSystem());

enum class RenameOutcome { Renamed, NameTaken, Failed };
// Renames without ever replacing a file: NameTaken when `to` exists (nothing touched).
RenameOutcome RenameWithoutReplacing(const std::string& from, const std::string& to, FileSystem& fs = SystemFileSystem());

// Files that failed saves of `path` kept their bytes in, newest first.
std::vector<std::string> UnsavedCopiesOf(const std::string& path, FileSystem& fs = SystemFileSystem());

} // namespace veltrix
