/*
 * Supplies the translated file-error messages and throws a FileError whose message comes from the
 * system error code and the path's use, together with IsPassingError's answer for that code.
 */
#include "core/saves/FileError.h"

#include "core/game/Texts.h"

namespace veltrix {

std::string TextFileNotFound() { return Translated("FileErrors", "File not found"); }
std::string TextInvalidFilename() { return Translated("FileErrors", "Invalid filename"); }
std::string TextTooManyOpenFiles() { return Translated("FileErrors", "Too many open files"); }
std::string TextFileAccessDenied() { return Translated("FileErrors", "File access denied"); }
std::string TextDiskFull() { return Translated("FileErrors", "Disk full"); }
std::string TextInvalidNumericInput() { return Translated("FileErrors", "Invalid numeric input"); }

void ThrowFileError(int systemError, PathUse use) {
    throw FileError(FileErrorText(systemError, use), IsPassingError(systemError));
}

} // namespace veltrix
