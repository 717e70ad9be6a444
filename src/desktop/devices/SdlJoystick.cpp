#include "desktop/devices/SdlJoystick.h"

#include <SDL.h>
#include <cstdlib>
#include <thread>

#include "desktop/devices/SdlRuntime.h"

namespace {
constexpr int AxisRange = 1000;
constexpr int DeadZone = AxisRange / 2;

veltrix::DirectionStates& operator|=(veltrix::DirectionStates& a, const veltrix::DirectionStates& b) {
    a.Up = a.Up || b.Up;
    a.Down = a.Down || b.Down;
    a.Left = a.Left || b.Left;
    a.Right = a.Right || b.Right;
    return a;
}
}  // namespace

int ScaleJoystickAxis(int raw) {
    const int scaled = raw >= 0 ? raw * AxisRange / SDL_JOYSTICK_AXIS_MAX
                                : raw * AxisRange / -SDL_JOYSTICK_AXIS_MIN;
    if (std::abs(scaled) <= DeadZone) return 0;
    return scaled < -AxisRange ? -AxisRange : scaled > AxisRange ? AxisRange : scaled;
}

veltrix::DirectionStates JoystickDirections(int x, int y) {
    veltrix::DirectionStates states;
    states.Left = x < 0;
    states.Right = x > 0;
    states.Up = y < 0;
    states.Down = y > 0;
    return states;
}

veltrix::DirectionStates HatDirections(unsigned hat) {
    veltrix::DirectionStates states;
    states.Up = (hat & SDL_HAT_UP) != 0;
    states.Down = (hat & SDL_HAT_DOWN) != 0;
    states.Left = (hat & SDL_HAT_LEFT) != 0;
    states.Right = (hat & SDL_HAT_RIGHT) != 0;
    return states;
}

SdlJoystick::SdlJoystick() : SdlJoystick(Options{}) {}

SdlJoystick::SdlJoystick(Options options) : options_(std::move(options)) {}

bool SdlJoystick::Available() {
    Start(true);
    return available_;
}

void SdlJoystick::Start(bool wait) {
    // Started at the first read, the first tick of a game, so the program
    // starts without looking for devices and none is touched before a game.
    if (started_) return;
    if (!sdl_) sdl_ = LoadSdl(options_.library);
    if (!sdl_) {
        started_ = true;
        return;
    }
    // The game's thread must not wait for a sound server: with the lock
    // taken, the next read tries again.
    const auto lock = wait ? LockSdlStart(*sdl_) : TryLockSdlStart(*sdl_);
    if (!lock.owns_lock()) return;
    started_ = true;
    // Also starts joystick support, and reads SDL_GAMECONTROLLERCONFIG.
    available_ = sdl_->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Nobody drains SDL's event queue; devices are read directly after an update.
    if (available_) {
        sdl_->SDL_JoystickEventState(SDL_IGNORE);
        sdl_->SDL_GameControllerEventState(SDL_IGNORE);
    }
}

SdlJoystick::~SdlJoystick() {
    if (!available_) return;
    for (auto& [id, device] : devices_) Close(device);
    if (const auto lock = TryLockSdlStart(*sdl_); lock.owns_lock()) {
        sdl_->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return;
    }
    // Quit must not wait for a sound server that does not answer; if it
    // never does, the program ends with this thread still waiting.
    std::thread([sdl = sdl_] {
        {
            const auto lock = LockSdlStart(*sdl);
            sdl->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
        sdl->SDL_TLSCleanup();
    }).detach();
}

void SdlJoystick::Close(Device& device) const {
    if (device.controller) sdl_->SDL_GameControllerClose(device.controller);
    if (device.joystick) sdl_->SDL_JoystickClose(device.joystick);
    device = {};
}

void SdlJoystick::UpdateDeviceList() {
    // Looking costs system calls at every read, so while no device is open
    // it is done every lookInterval only, not at every tick.
    const auto now = options_.clock();
    if (devices_.empty() && lastLook_ && now - *lastLook_ < options_.lookInterval) return;
    lastLook_ = now;
    // Also notices devices plugged in or pulled out since the last read.
    sdl_->SDL_JoystickUpdate();
    std::vector<int> attached;
    const int count = sdl_->SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) attached.push_back(sdl_->SDL_JoystickGetDeviceInstanceID(index));
    if (attached == knownList_) return;
    knownList_ = attached;
    failed_.clear();

    // A pulled-out device leaves nothing behind, no held direction included.
    for (auto it = devices_.begin(); it != devices_.end();) {
        bool present = false;
        for (int id : attached) present = present || id == it->first;
        if (present) {
            ++it;
        } else {
            Close(it->second);
            it = devices_.erase(it);
        }
    }
    std::vector<int> opened;
    for (int index = 0; index < count; ++index) {
        const int id = attached[static_cast<std::size_t>(index)];
        if (id < 0 || devices_.count(id) || failed_.count(id)) continue;
        Device device;
        if (sdl_->SDL_IsGameController(index))
            device.controller = sdl_->SDL_GameControllerOpen(index);
        else
            device.joystick = sdl_->SDL_JoystickOpen(index);
        if (device.controller || device.joystick) {
            devices_.emplace(id, device);
            opened.push_back(id);
        } else {
            failed_.insert(id);
        }
    }
    // Some drivers fill in a newly opened device's state only at an update:
    // without this its first read would show nothing held.
    if (opened.empty()) return;
    sdl_->SDL_JoystickUpdate();
    // A Start button already held when its pad comes is no press.
    for (const int id : opened) {
        Device& device = devices_.at(id);
        device.startDown = StartDown(device);
    }
}

bool SdlJoystick::StartDown(const Device& device) const {
    return device.controller && sdl_->SDL_GameControllerGetButton(device.controller, SDL_CONTROLLER_BUTTON_START) != 0;
}

bool SdlJoystick::StartPressed() {
    if (!available_) return false;
    UpdateDeviceList();
    bool pressed = false;
    for (auto& [id, device] : devices_) {
        const bool down = StartDown(device);
        pressed = pressed || (down && !device.startDown);
        device.startDown = down;
    }
    return pressed;
}

veltrix::DirectionStates SdlJoystick::ReadDevice(const Device& device) const {
    veltrix::DirectionStates states;
    if (SDL_GameController* pad = device.controller) {
        states = JoystickDirections(ScaleJoystickAxis(sdl_->SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                    ScaleJoystickAxis(sdl_->SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
        veltrix::DirectionStates dpad;
        dpad.Up = sdl_->SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
        dpad.Down = sdl_->SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
        dpad.Left = sdl_->SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
        dpad.Right = sdl_->SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
        return states |= dpad;
    }
    SDL_Joystick* stick = device.joystick;
    if (sdl_->SDL_JoystickNumAxes(stick) >= 2)
        states = JoystickDirections(ScaleJoystickAxis(sdl_->SDL_JoystickGetAxis(stick, 0)),
                                    ScaleJoystickAxis(sdl_->SDL_JoystickGetAxis(stick, 1)));
    if (sdl_->SDL_JoystickNumHats(stick) >= 1) states |= HatDirections(sdl_->SDL_JoystickGetHat(stick, 0));
    return states;
}

veltrix::DirectionStates SdlJoystick::Read() {
    Start(false);
    if (!available_) return {};
    UpdateDeviceList();
    veltrix::DirectionStates states;
    for (const auto& [id, device] : devices_) states |= ReadDevice(device);
    return states;
}
