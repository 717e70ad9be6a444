#include "desktop/devices/SdlSound.h"

#include <SDL.h>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include "desktop/devices/SdlRuntime.h"
#include "desktop/system/ThreadName.h"

namespace {

constexpr int Frequency = 44100;
constexpr Uint8 Channels = 2;

// Samples in the device's format (16-bit stereo at Frequency) from any
// format SDL reads; empty when it cannot.
std::vector<std::uint8_t> Convert(const SdlLibrary& sdl, SDL_AudioFormat format, Uint8 channels, int rate, const Uint8* data, Uint32 bytes) {
    SDL_AudioStream* stream = sdl.SDL_NewAudioStream(format, channels, rate, AUDIO_S16SYS, Channels, Frequency);
    if (!stream) return {};
    std::vector<std::uint8_t> out;
    if (sdl.SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && sdl.SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<std::size_t>(sdl.SDL_AudioStreamAvailable(stream)));
        const int got = sdl.SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    sdl.SDL_FreeAudioStream(stream);
    return out;
}

// A short soft two-tone chime, played when an effect's file is missing or
// unreadable, so the player still hears that something happened.
std::vector<std::uint8_t> MakeBeep(const SdlLibrary& sdl) {
    const int frames = Frequency * 18 / 100;
    std::vector<std::int16_t> mono(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / Frequency;
        const double tone = (i < frames / 2) ? 880.0 : 660.0;
        const double envelope = std::exp(-6.0 * (i % (frames / 2)) / (frames / 2.0));
        mono[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(9000.0 * envelope * std::sin(2.0 * std::numbers::pi * tone * t));
    }
    return Convert(sdl, AUDIO_S16SYS, 1, Frequency, reinterpret_cast<const Uint8*>(mono.data()),
                   static_cast<Uint32>(mono.size() * sizeof(std::int16_t)));
}

// An effect's samples in the device's format; empty when the file is
// missing or unreadable.
std::vector<std::uint8_t> LoadWave(const SdlLibrary& sdl, const char* path) {
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!sdl.SDL_LoadWAV_RW(sdl.SDL_RWFromFile(path, "rb"), 1, &wave, &data, &bytes)) return {};
    std::vector<std::uint8_t> samples = Convert(sdl, wave.format, wave.channels, wave.freq, data, bytes);
    sdl.SDL_FreeWAV(data);
    return samples;
}

} // namespace

struct SdlSound::Player {
    Player(std::chrono::milliseconds idle, std::string library) : idle(idle), library(std::move(library)) {}

    void Run();
    bool OpenDevice();
    void CloseDevice();
    void Start(veltrix::SoundEffect effect);
    bool Sounding() const;
    void WaitUntilServed(std::unique_lock<std::mutex>& lock);

    const std::chrono::milliseconds idle;
    const std::string library;
    std::mutex mutex;
    std::condition_variable wake;    // the player's thread waits for work
    std::condition_variable served;  // callers wait for the player's thread
    std::optional<veltrix::SoundEffect> pending;
    std::uint64_t asked = 0;
    std::uint64_t done = 0;
    bool probe = false;     // Available() asks for a first attempt
    bool tried = false;     // the first attempt to open the device is over
    bool usable = false;    // a device could be opened
    bool open = false;      // the device is open now
    bool opening = false;   // the device is being opened, which may never end
    bool closing = false;   // the device is being closed for quiet
    bool quit = false;
    bool finished = false;  // the player's thread is about to end
    // Owned by the player's thread.
    const SdlLibrary* sdl = nullptr;  // loaded for the first effect
    std::uint32_t device = 0;
    std::vector<std::uint8_t> beep;  // in the device's format
};

SdlSound::SdlSound(std::chrono::milliseconds idle, std::string library)
    : player_(std::make_shared<Player>(idle, std::move(library))),
      thread_([player = player_] { player->Run(); }) {}

SdlSound::~SdlSound() {
    std::unique_lock lock(player_->mutex);
    player_->quit = true;
    player_->wake.notify_all();
    player_->served.wait(lock, [this] { return player_->finished || player_->opening; });
    const bool finished = player_->finished;
    lock.unlock();
    // A sound server that accepts and never answers would hold the open, and
    // Quit with it, for good. The thread owns its share of the player and
    // closes the device once the open returns; ending the program ends it.
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

void SdlSound::Play(veltrix::SoundEffect effect) {
    {
        std::lock_guard lock(player_->mutex);
        // One asked for meanwhile would be cut at once by this one anyway.
        player_->pending = effect;
        ++player_->asked;
    }
    player_->wake.notify_one();
}

void SdlSound::Player::WaitUntilServed(std::unique_lock<std::mutex>& lock) {
    served.wait(lock, [this] { return done >= asked && !probe && !closing; });
}

bool SdlSound::Available() {
    std::unique_lock lock(player_->mutex);
    if (!player_->tried) {
        player_->probe = true;
        player_->wake.notify_one();
    }
    player_->WaitUntilServed(lock);
    return player_->usable;
}

bool SdlSound::Playing() {
    std::unique_lock lock(player_->mutex);
    player_->WaitUntilServed(lock);
    return player_->open && player_->Sounding();
}

bool SdlSound::DeviceOpen() {
    std::unique_lock lock(player_->mutex);
    player_->WaitUntilServed(lock);
    return player_->open;
}

void SdlSound::Player::Run() {
    NameThisThread("veltrix-sound");
    std::unique_lock lock(mutex);
    while (!quit) {
        if (pending || probe) {
            const std::optional<veltrix::SoundEffect> effect = pending;
            pending.reset();
            const std::uint64_t upTo = asked;
            // The device opens for the first effect, and again after a quiet
            // spell; once neither a real nor the dummy device opened, the
            // game stays silent.
            const bool reopen = !open && (usable || !tried);
            opening = reopen;
            lock.unlock();
            const bool ready = reopen ? OpenDevice() : open;
            lock.lock();
            opening = false;
            if (reopen) {
                usable = usable || ready;
                tried = true;
                open = ready;
            }
            if (ready && effect && !quit) {
                lock.unlock();
                Start(*effect);
                lock.lock();
            }
            probe = false;
            done = upTo;
            served.notify_all();
            continue;
        }
        if (!open) {
            wake.wait(lock, [this] { return quit || pending || probe; });
            continue;
        }
        if (wake.wait_for(lock, idle, [this] { return quit || pending || probe; }))
            continue;
        if (Sounding()) continue;
        // Quiet for a while: an open device keeps its audio thread busy
        // mixing silence, so it is closed until the next effect.
        open = false;
        closing = true;
        lock.unlock();
        CloseDevice();
        lock.lock();
        closing = false;
        served.notify_all();
    }
    const bool close = open;
    open = false;
    lock.unlock();
    if (close) CloseDevice();
    // SDL keeps per-thread data (its error text) for threads it did not
    // start; this one ends here.
    if (sdl) sdl->SDL_TLSCleanup();
    lock.lock();
    finished = true;
    served.notify_all();
}

bool SdlSound::Player::OpenDevice() {
    if (!sdl) sdl = LoadSdl(library);
    if (!sdl) return false;
    const auto lock = LockSdlStart(*sdl);
    // The device plays what is queued on it; SDL converts from this format
    // to whatever the hardware wants.
    SDL_AudioSpec want{};
    want.freq = Frequency;
    want.format = AUDIO_S16SYS;
    want.channels = Channels;
    want.samples = 1024;
    auto tryOpen = [&]() {
        if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        device = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device == 0) {
            sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = tryOpen();
    if (!ok) {
        // No sound card: SDL's dummy device keeps the effects' timing and
        // code paths alive without any output.
        sdl->SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = tryOpen();
        sdl->SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!ok) return false;
    // The device always takes the same format, so the chime is made once.
    if (beep.empty()) beep = MakeBeep(*sdl);
    sdl->SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlSound::Player::CloseDevice() {
    const auto lock = LockSdlStart(*sdl);
    sdl->SDL_CloseAudioDevice(device);
    device = 0;
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::Player::Sounding() const {
    return device != 0 && sdl->SDL_GetQueuedAudioSize(device) > 0;
}

const char* SdlSound::FileName(veltrix::SoundEffect effect) {
    switch (effect) {
    case veltrix::SoundEffect::Start: return "sounds/begin.wav";
    case veltrix::SoundEffect::Eat: return "sounds/eat.wav";
    case veltrix::SoundEffect::Level: return "sounds/level.wav";
    case veltrix::SoundEffect::GameOver: return "sounds/over.wav";
    }
    return "sounds/begin.wav";
}

void SdlSound::Player::Start(veltrix::SoundEffect effect) {
    // A new effect replaces the one still playing.
    sdl->SDL_ClearQueuedAudio(device);
    // Read at the moment of playing, against the current directory then, so
    // a changed or removed file is noticed at the next play.
    const std::vector<std::uint8_t> samples = LoadWave(*sdl, FileName(effect));
    const std::vector<std::uint8_t>& play = samples.empty() ? beep : samples;
    if (!play.empty()) sdl->SDL_QueueAudio(device, play.data(), static_cast<Uint32>(play.size()));
}
