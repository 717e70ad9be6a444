/*
 * Sorts errno values into FileFault kinds: access denied, disk full, too many open files, invalid
 * name, not found or other. The PathUse of the failing call decides what ENOENT, EINVAL and EILSEQ
 * mean. IsPassingError picks out interruptions and exhausted resources.
 */
#include <cerrno>
#include <string>

#include "core/files/FileError.h"

namespace veltrix {

FileFault FileFaultOf(int systemError, PathUse use) {
    const bool naming = use != PathUse::Transfer;
    switch (systemError) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return FileFault::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileFault::DiskFull;
    case EMFILE:
    case ENFILE:
        return FileFault::TooManyOpenFiles;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileFault::InvalidName;
    case ENOENT:
        if (use == PathUse::OpenExisting) return FileFault::NotFound;
        // When creating, the missing part is a folder in the path, which makes the name invalid.
        if (use == PathUse::CreateNew) return FileFault::InvalidName;
        break;
    case EINVAL:
    case EILSEQ:
        // A name the file system cannot hold.
        if (naming) return FileFault::InvalidName;
        // During a transfer these codes do not concern a name.
        break;
    default:
        break;
    }
    // Every code not matched above, including ENOENT during a transfer, ends here.
    return FileFault::Other;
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
