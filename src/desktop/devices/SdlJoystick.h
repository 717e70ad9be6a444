#pragma once
// Every attached game controller and joystick, read as four direction
// states. A device SDL knows (its built-in mappings, or the player's own in
// SDL_GAMECONTROLLERCONFIG) steers with its D-pad and left stick; any other
// steers with its first two axes and its first hat. Devices plugged in or
// pulled out while the game runs are noticed at the next read. Runs without
// an SDL window, and touches no device between reads nor before the first.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/game/GamePorts.h"
#include "desktop/devices/SdlRuntime.h"

struct _SDL_Joystick;
struct _SDL_GameController;

// Axis position scaled to -1000..1000, with the dead zone (half the travel
// from centre to end, inclusive) reading 0.
int ScaleJoystickAxis(int raw);
veltrix::DirectionStates JoystickDirections(int x, int y);
// The directions of a hat position (SDL_HAT_* bits).
veltrix::DirectionStates HatDirections(unsigned hat);

class SdlJoystick {
public:
    struct Options {
        // While no device is open, new ones are looked for every
        // `lookInterval` (a pad plugged in mid-game steers within that time);
        // while one is, at every read.
        std::chrono::milliseconds lookInterval{250};
        std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
        std::string library = GameSdlLibrary;
    };
    SdlJoystick();
    explicit SdlJoystick(Options options);
    // Never waits for the SDL start lock: when the sound player holds it,
    // SDL's controller support is stopped by a thread of its own once the
    // lock is free.
    ~SdlJoystick();
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // False when SDL's controller support could not start; Read then
    // reports nothing held, quietly. Starts it if need be, waiting for the
    // SDL start lock (the game never calls it).
    bool Available();
    // Whether starting controller support is over (it was tried at a read).
    bool Started() const { return started_; }
    // Brings the device list up to date and joins what every device holds.
    // The first read starts controller support; while the sound player holds
    // the SDL start lock (opening a device, which may take long), reads
    // report nothing held and try again at the next.
    veltrix::DirectionStates Read();
    // Whether a game controller's Start button went down since the last
    // call: a button held down counts once, and one already held when its
    // pad was opened not at all. Brings the device list up to date like
    // Read, but never starts controller support.
    bool StartPressed();
    // Devices open now, for tests and diagnostics.
    int OpenDevices() const { return static_cast<int>(devices_.size()); }

private:
    struct Device {
        _SDL_GameController* controller = nullptr;  // when SDL knows the device
        _SDL_Joystick* joystick = nullptr;           // otherwise
        bool startDown = false;                      // at the last look for a Start press
    };
    bool StartDown(const Device& device) const;
    void Start(bool wait);
    void UpdateDeviceList();
    veltrix::DirectionStates ReadDevice(const Device& device) const;
    void Close(Device& device) const;

    const Options options_;
    const SdlLibrary* sdl_ = nullptr;  // loaded by the first read
    std::optional<std::chrono::steady_clock::time_point> lastLook_;  // for new devices
    bool started_ = false;
    bool available_ = false;
    std::map<int, Device> devices_;     // by SDL's instance id
    std::vector<int> knownList_;        // instance ids attached at the last read
    std::set<int> failed_;              // not tried again until the list changes
};
