#pragma once
// Sound effects through SDL's audio queue: asynchronous, one at a time, the newest
// replacing the one still playing. Each effect is a wave file, opened when it
// plays, relative to the current directory at that moment.
//
// Everything that touches SDL, the device or a file runs on the player's own
// thread: loading SDL and opening the device at the first effect (the
// window never waits for either), reading and decoding a file at each play
// (a slow file system never stalls the game), and closing the device again
// once nothing has played for a while, so that no audio thread wakes up
// while the game is quiet.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/game/Interfaces.h"

struct SdlLibrary;

class SdlSound final : public veltrix::SoundInterface {
public:
    // `idle` is how long the device stays open after the last effect ended.
    explicit SdlSound(std::chrono::milliseconds idle = std::chrono::seconds(3));
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Returns at once; an effect asked for before the device is open plays
    // as soon as it is.
    void Play(veltrix::SoundEffect effect) override;

    // These wait until the effects asked for so far have been started.
    // False when neither a real nor SDL's dummy device could be opened (tried
    // now if no effect has tried yet); the game then runs silent.
    bool Available();
    // True while an effect (or the chime standing in for it) is sounding.
    bool Playing();
    // Whether the device is open now (it closes when idle, reopens on demand).
    bool DeviceOpen();

    // The effect's file, relative to the current directory.
    static const char* FileName(veltrix::SoundEffect effect);

private:
    void Run();
    bool OpenDevice();
    void CloseDevice();
    void Start(veltrix::SoundEffect effect);
    bool Sounding() const;
    void WaitUntilServed(std::unique_lock<std::mutex>& lock);

    const std::chrono::milliseconds idle_;
    std::mutex mutex_;
    std::condition_variable wake_;    // the player's thread waits for work
    std::condition_variable served_;  // callers wait for the player's thread
    std::optional<veltrix::SoundEffect> pending_;
    std::uint64_t asked_ = 0;
    std::uint64_t done_ = 0;
    bool probe_ = false;     // Available() asks for a first attempt
    bool tried_ = false;     // the first attempt to open the device is over
    bool usable_ = false;    // a device could be opened
    bool open_ = false;      // the device is open now
    bool closing_ = false;   // the device is being closed for quiet
    bool quit_ = false;
    // Owned by the player's thread.
    const SdlLibrary* sdl_ = nullptr;  // loaded for the first effect
    std::uint32_t device_ = 0;
    std::vector<std::uint8_t> beep_;  // in the device's format
    std::thread thread_;  // last: starts once everything above is in place
};
