#include "core/saves/FileError.h"

#include <cerrno>

#include "core/game/Texts.h"

namespace veltrix {

std::string TextFileNotFound() { return Translated("FileErrors", "File not found"); }
std::string TextInvalidFilename() { return Translated("FileErrors", "Invalid filename"); }
std::string TextTooManyOpenFiles() { return Translated("FileErrors", "Too many open files"); }
std::string TextFileAccessDenied() { return Translated("FileErrors", "File access denied"); }
std::string TextDiskFull() { return Translated("FileErrors", "Disk full"); }
std::string TextInvalidNumericInput() { return Translated("FileErrors", "Invalid numeric input"); }

std::string FileErrorText(int systemError, PathUse use) {
    const bool naming = use != PathUse::Transfer;
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return TextFileAccessDenied();
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TextDiskFull();
    case EMFILE:
    case ENFILE:
        return TextTooManyOpenFiles();
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return TextInvalidFilename();
    case ENOENT:
        if (use == PathUse::OpenExisting) return TextFileNotFound();
        if (use == PathUse::CreateNew) return TextInvalidFilename();
        break;
    case EINVAL:
    case EILSEQ:
        // A name the file system cannot hold.
        if (naming) return TextInvalidFilename();
        break;
    default:
        break;
    }
    return FillIn(Translated("FileErrors", "I/O error %1"), {std::to_string(systemError)});
}

void ThrowFileError(int systemError, PathUse use) {
    throw FileError(FileErrorText(systemError, use));
}

} // namespace veltrix
