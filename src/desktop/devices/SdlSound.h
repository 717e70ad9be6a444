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
#include <memory>
#include <string>
#include <thread>

#include "core/game/GamePorts.h"
#include "desktop/devices/SdlRuntime.h"

class SdlSound final : public veltrix::SoundPlayer {
public:
    // `idle` is how long the device stays open after the last effect ended;
    // `library` is the SDL library to load.
    explicit SdlSound(std::chrono::milliseconds idle = std::chrono::seconds(3),
                      std::string library = GameSdlLibrary);
    // Returns at once even while the device is still being opened: a sound
    // server that never answers must not keep the program from ending. The
    // player's thread is then left to end by itself once the open returns.
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Returns at once; an effect asked for before the device is open plays
    // as soon as it is.
    void Play(veltrix::SoundEffect effect) override;

    // These wait until the effects asked for so far have been started, so
    // for a device that is being opened (the game never calls them).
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
    // Everything the player's thread uses; shared with that thread, which may
    // outlive this object.
    struct Player;
    std::shared_ptr<Player> player_;
    std::thread thread_;
};
