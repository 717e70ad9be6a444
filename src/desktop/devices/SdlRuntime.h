#pragma once
// SDL, with the audio servers, display back-ends and codecs it brings along,
// is loaded when the game first needs it (the first effect, the first read
// of the gamepads) rather than with the program: the window shows sooner,
// and a game only looked at never maps any of it.
//
// SDL subsystems are brought up on demand, by the sound player's own thread
// and by the input reader on the game's thread. SDL's start and stop of
// subsystems is not safe from two threads at once, so both hold the start
// lock meanwhile. The sound player may hold it for as long as a sound server
// takes to answer (forever, for one that hangs), so the game's thread only
// ever tries it and never waits for it.

#include <SDL.h>
#include <mutex>
#include <string>

#define VELTRIX_SDL_FUNCTIONS(X)                                                                             \
    X(SDL_SetHint)                                                                                           \
    X(SDL_SetHintWithPriority)                                                                               \
    X(SDL_ResetHint)                                                                                         \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_TLSCleanup)                                                                                        \
    X(SDL_OpenAudioDevice)                                                                                   \
    X(SDL_PauseAudioDevice)                                                                                  \
    X(SDL_CloseAudioDevice)                                                                                  \
    X(SDL_QueueAudio)                                                                                        \
    X(SDL_ClearQueuedAudio)                                                                                  \
    X(SDL_GetQueuedAudioSize)                                                                                \
    X(SDL_NewAudioStream)                                                                                    \
    X(SDL_AudioStreamPut)                                                                                    \
    X(SDL_AudioStreamFlush)                                                                                  \
    X(SDL_AudioStreamAvailable)                                                                              \
    X(SDL_AudioStreamGet)                                                                                    \
    X(SDL_FreeAudioStream)                                                                                   \
    X(SDL_RWFromFile)                                                                                        \
    X(SDL_LoadWAV_RW)                                                                                        \
    X(SDL_FreeWAV)                                                                                           \
    X(SDL_JoystickEventState)                                                                                \
    X(SDL_GameControllerEventState)                                                                          \
    X(SDL_JoystickUpdate)                                                                                    \
    X(SDL_NumJoysticks)                                                                                      \
    X(SDL_JoystickGetDeviceInstanceID)                                                                       \
    X(SDL_IsGameController)                                                                                  \
    X(SDL_GameControllerOpen)                                                                                \
    X(SDL_GameControllerClose)                                                                               \
    X(SDL_GameControllerGetAxis)                                                                             \
    X(SDL_GameControllerGetButton)                                                                           \
    X(SDL_JoystickOpen)                                                                                      \
    X(SDL_JoystickClose)                                                                                     \
    X(SDL_JoystickNumAxes)                                                                                   \
    X(SDL_JoystickNumHats)                                                                                   \
    X(SDL_JoystickGetAxis)                                                                                   \
    X(SDL_JoystickGetHat)

// The SDL functions the game calls, found in the loaded library.
struct SdlLibrary {
#define VELTRIX_SDL_POINTER(name) decltype(&::name) name = nullptr;
    VELTRIX_SDL_FUNCTIONS(VELTRIX_SDL_POINTER)
#undef VELTRIX_SDL_POINTER
};

// The SDL library the game loads, by its soname.
extern const char* const GameSdlLibrary;

// Loads the SDL library at `path` at the first call for it; later calls give
// the same. Null when it is not installed or lacks a function the game calls:
// the game then runs silent, on the keyboard alone.
const SdlLibrary* LoadSdl(const std::string& path = GameSdlLibrary);

// Holds SDL's subsystem start and stop for one thread. Taking it also sets
// the hints that must be in place before any subsystem starts (SDL must not
// take over SIGINT and SIGTERM, or the program could not be stopped).
std::unique_lock<std::mutex> LockSdlStart(const SdlLibrary& sdl);
// The same without waiting: the lock it returns owns nothing when another
// thread holds it.
std::unique_lock<std::mutex> TryLockSdlStart(const SdlLibrary& sdl);
