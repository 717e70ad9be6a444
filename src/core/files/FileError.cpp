/*
 * Turns system error numbers into the texts the player sees and into FileErrors. ThrowFileError
 * asks the system's FileFaultOf for the fault, FileFaultText gives that fault's translated text,
 * and IsPassingError decides whether the error is passing.
 */
#include "core/files/FileError.h"

#include "core/game/Texts.h"

namespace veltrix {

std::string TextFileNotFound() { return Translated("FileErrors", "File not found"); }
std::string TextInvalidFilename() { return Translated("FileErrors", "Invalid filename"); }
std::string TextTooManyOpenFiles() { return Translated("FileErrors", "Too many open files"); }
std::string TextFileAccessDenied() { return Translated("FileErrors", "File access denied"); }
std::string TextDiskFull() { return Translated("FileErrors", "Disk full"); }
std::string TextInvalidNumericInput() { return Translated("FileErrors", "Invalid numeric input"); }

// Each named fault except Other has a fixed translated text.
std::string FileFaultText(FileFault fault, int systemError) {
    switch (fault) {
    case FileFault::NotFound: return TextFileNotFound();
    case FileFault::InvalidName: return TextInvalidFilename();
    case FileFault::TooManyOpenFiles: return TextTooManyOpenFiles();
    case FileFault::AccessDenied: return TextFileAccessDenied();
    case FileFault::DiskFull: return TextDiskFull();
    case FileFault::Other: break;
    }
    // Other, and any value outside the named faults, gets the numbered text with systemError put
    // in for %1.
    return FillIn(Translated("FileErrors", "I/O error %1"), {std::to_string(systemError)});
}

std::string FileErrorText(int systemError, PathUse use) {
    return FileFaultText(FileFaultOf(systemError, use), systemError);
}

void ThrowFileError(int systemError, PathUse use) {
    throw FileError(FileErrorText(systemError, use), IsPassingError(systemError));
}

} // namespace veltrix
