#include "desktop/devices/SdlRuntime.h"

#include <QLibrary>
#include <QString>
#include <map>
#include <memory>

const char* const GameSdlLibrary = VELTRIX_SDL_LIBRARY;

namespace {

std::unique_ptr<SdlLibrary> Load(const std::string& path) {
    // Kept loaded for good: SDL's threads and atexit handlers outlive any
    // one user of it.
    QLibrary library(QString::fromStdString(path));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) return nullptr;
    auto sdl = std::make_unique<SdlLibrary>();
    bool complete = true;
#define VELTRIX_SDL_FIND(name)                                                                               \
    sdl->name = reinterpret_cast<decltype(sdl->name)>(library.resolve(#name));                               \
    complete = complete && sdl->name != nullptr;
    VELTRIX_SDL_FUNCTIONS(VELTRIX_SDL_FIND)
#undef VELTRIX_SDL_FIND
    if (!complete) return nullptr;
    return sdl;
}

// Never destroyed: a sound thread left stuck in a device open at quit may
// still use the library and the lock while the program ends.
std::mutex& StartMutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

} // namespace

const SdlLibrary* LoadSdl(const std::string& path) {
    static std::mutex* const mutex = new std::mutex;
    static auto* const loaded = new std::map<std::string, std::unique_ptr<SdlLibrary>>;
    std::lock_guard lock(*mutex);
    const auto found = loaded->find(path);
    if (found != loaded->end()) return found->second.get();
    return loaded->emplace(path, Load(path)).first->second.get();
}

std::unique_lock<std::mutex> LockSdlStart(const SdlLibrary& sdl) {
    std::unique_lock lock(StartMutex());
    sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return lock;
}

std::unique_lock<std::mutex> TryLockSdlStart(const SdlLibrary& sdl) {
    std::unique_lock lock(StartMutex(), std::try_to_lock);
    if (lock.owns_lock()) sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return lock;
}
