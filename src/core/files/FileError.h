#pragma once
// File errors of the save and load commands. The message is the text the
// error box shows; the box adds the full stop.

#include <stdexcept>
#include <string>

namespace veltrix {

class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& text, bool passing = false)
        : std::runtime_error(text), passing_(passing) {}
    // The call may well work a moment later (too many open files, a file
    // another copy is replacing right now, an interrupted call): the file
    // itself is not at fault.
    bool Passing() const { return passing_; }

private:
    bool passing_;
};

// The texts in the player's language; the Chinese game shows them in
// English too.
std::string TextFileNotFound();
std::string TextInvalidFilename();
std::string TextTooManyOpenFiles();
std::string TextFileAccessDenied();
std::string TextDiskFull();
std::string TextInvalidNumericInput();

// What a failing call was doing with the path it named; decides what a
// missing entry or an unusable name means.
enum class PathUse {
    OpenExisting,  // the file itself must be there: ENOENT is "File not found"
    CreateNew,     // only its folder must be there: ENOENT is "Invalid filename"
    Transfer,      // reading, writing, flushing an open file
};

// What went wrong, as the game tells the player: each system sorts its own
// error numbers into these, and the core alone turns them into texts.
enum class FileFault {
    NotFound,          // "File not found"
    InvalidName,       // "Invalid filename"
    TooManyOpenFiles,  // "Too many open files"
    AccessDenied,      // "File access denied"
    DiskFull,          // "Disk full"
    Other,             // "I/O error <number>"
};

// The one place where a system's error numbers become faults, one for each
// system (src/system/<system>/FileFaults.cpp). The game's own codes (2, 3,
// 5, ...) are never compared with errno values.
FileFault FileFaultOf(int systemError, PathUse use);

// Whether a system error number is a passing one (see FileError::Passing);
// one for each system, beside FileFaultOf.
bool IsPassingError(int systemError);

// The text the error box shows; an Other fault names `systemError`.
std::string FileFaultText(FileFault fault, int systemError);

// The text for a system error number: its fault's text.
std::string FileErrorText(int systemError, PathUse use);

[[noreturn]] void ThrowFileError(int systemError, PathUse use);

} // namespace veltrix
