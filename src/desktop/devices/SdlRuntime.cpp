#include "desktop/devices/SdlRuntime.h"

#include <dlfcn.h>

namespace {

const SdlLibrary* Load() {
    static SdlLibrary sdl;
    // Kept loaded for good: SDL's threads and atexit handlers outlive any
    // one user of it.
    void* handle = dlopen(VELTRIX_SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    bool complete = true;
#define VELTRIX_SDL_FIND(name)                                                                               \
    sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(handle, #name));                                  \
    complete = complete && sdl.name != nullptr;
    VELTRIX_SDL_FUNCTIONS(VELTRIX_SDL_FIND)
#undef VELTRIX_SDL_FIND
    return complete ? &sdl : nullptr;
}

} // namespace

const SdlLibrary* LoadSdl() {
    static const SdlLibrary* const library = Load();
    return library;
}

std::unique_lock<std::mutex> LockSdlStart(const SdlLibrary& sdl) {
    static std::mutex mutex;
    std::unique_lock lock(mutex);
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return lock;
}
