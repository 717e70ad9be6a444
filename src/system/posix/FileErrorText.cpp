/*
 * Turns errno values into translated messages for the player, grouping codes into access denied,
 * disk full, too many open files and invalid name. The PathUse of the failing call decides what
 * ENOENT, EINVAL and EILSEQ mean. IsPassingError picks out interruptions and exhausted resources.
 */
#include <cerrno>
#include <string>

#include "core/game/Texts.h"
#include "core/saves/FileError.h"

namespace veltrix {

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
        // A missing file is reported as not found only when opening; when creating, the missing
        // part is a folder in the path.
        if (use == PathUse::OpenExisting) return TextFileNotFound();
        if (use == PathUse::CreateNew) return TextInvalidFilename();
        break;
    case EINVAL:
    case EILSEQ:
        // A name the file system cannot hold.
        if (naming) return TextInvalidFilename();
        // During a transfer these codes are not about the name and fall through to the generic
        // message.
        break;
    default:
        break;
    }
    // The raw code number is filled in for %1.
    return FillIn(Translated("FileErrors", "I/O error %1"), {std::to_string(systemError)});
}

bool IsPassingError(int systemError) {
    switch (systemError) {
    case EMFILE:
    case ENFILE:
    case EINTR:
    case EAGAIN:
    case ENOMEM:
    case ENOBUFS:
        return true;
    default:
        return false;
    }
}

} // namespace veltrix
