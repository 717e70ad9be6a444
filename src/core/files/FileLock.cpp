/*
 * A HeldLock closes its handle once: a moved-from lock holds NoHandle, so its Release and
 * destructor do nothing.
 */
#include "core/files/FileLock.h"

namespace veltrix {

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        other.handle_ = NoHandle;
    }
    return *this;
}

HeldLock::~HeldLock() { Release(); }

void HeldLock::Release() {
    if (handle_ == NoHandle) return;
    Close(handle_);
    handle_ = NoHandle;
}

} // namespace veltrix
