/*
 * Serialises SDL subsystem start-up and sets the signal hint first.
 */
#include "media/SdlRuntime.h"

#include <SDL.h>

std::unique_lock<std::mutex> LockSdlStart() {
    static std::mutex mutex;
    std::unique_lock lock(mutex);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return lock;
}
