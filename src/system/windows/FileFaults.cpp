/*
 * Sorts Windows error codes into the program's FileFault kinds and picks out errors that may pass
 * on their own. FileFaultOf looks at the PathUse only for a missing file. IsPassingError is
 * separate from the kind, so a sharing violation is both AccessDenied and passing.
 */
#include <string>

#include "core/files/FileError.h"
#include "system/windows/FileSystem.h"

namespace veltrix {

namespace {
// Not in every edition of the MinGW headers.
constexpr int ErrorDiskQuotaExceeded = 1295;
} // namespace

FileFault FileFaultOf(int systemError, PathUse use) {
    switch (systemError) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:  // another program holds the file open
    case ERROR_LOCK_VIOLATION:
        return FileFault::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ErrorDiskQuotaExceeded:
        return FileFault::DiskFull;
    case ERROR_TOO_MANY_OPEN_FILES:
        return FileFault::TooManyOpenFiles;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
        return FileFault::InvalidName;
    case ERROR_FILE_NOT_FOUND:
        // A missing file is NotFound when opening an existing one and a bad name when creating.
        // For Transfer it falls through to Other.
        if (use == PathUse::OpenExisting) return FileFault::NotFound;
        if (use == PathUse::CreateNew) return FileFault::InvalidName;
        break;
    default:
        break;
    }
    return FileFault::Other;
}

bool IsPassingError(int systemError) {
    switch (systemError) {
    case ERROR_SHARING_VIOLATION:  // another copy is replacing the file right now
    case ERROR_LOCK_VIOLATION:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_OPERATION_ABORTED:
        return true;
    default:
        return false;
    }
}

} // namespace veltrix
