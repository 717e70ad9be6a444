#include "desktop/devices/SdlSound.h"

#include <SDL.h>
#include <cmath>
#include <pthread.h>

#include "desktop/devices/SdlRuntime.h"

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
            static_cast<std::int16_t>(9000.0 * envelope * std::sin(2.0 * M_PI * tone * t));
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

SdlSound::SdlSound(std::chrono::milliseconds idle) : idle_(idle), thread_([this] { Run(); }) {}

SdlSound::~SdlSound() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SdlSound::Play(veltrix::SoundEffect effect) {
    {
        std::lock_guard lock(mutex_);
        // One asked for meanwhile would be cut at once by this one anyway.
        pending_ = effect;
        ++asked_;
    }
    wake_.notify_one();
}

void SdlSound::WaitUntilServed(std::unique_lock<std::mutex>& lock) {
    served_.wait(lock, [this] { return done_ >= asked_ && !probe_ && !closing_; });
}

bool SdlSound::Available() {
    std::unique_lock lock(mutex_);
    if (!tried_) {
        probe_ = true;
        wake_.notify_one();
    }
    WaitUntilServed(lock);
    return usable_;
}

bool SdlSound::Playing() {
    std::unique_lock lock(mutex_);
    WaitUntilServed(lock);
    return open_ && Sounding();
}

bool SdlSound::DeviceOpen() {
    std::unique_lock lock(mutex_);
    WaitUntilServed(lock);
    return open_;
}

void SdlSound::Run() {
    pthread_setname_np(pthread_self(), "veltrix-sound");
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (pending_ || probe_) {
            const std::optional<veltrix::SoundEffect> effect = pending_;
            pending_.reset();
            const std::uint64_t upTo = asked_;
            // The device opens for the first effect, and again after a quiet
            // spell; once neither a real nor the dummy device opened, the
            // game stays silent.
            const bool reopen = !open_ && (usable_ || !tried_);
            lock.unlock();
            const bool ready = reopen ? OpenDevice() : open_;
            if (ready && effect) Start(*effect);
            lock.lock();
            if (reopen) {
                usable_ = usable_ || ready;
                tried_ = true;
                open_ = ready;
            }
            probe_ = false;
            done_ = upTo;
            served_.notify_all();
            continue;
        }
        if (!open_) {
            wake_.wait(lock, [this] { return quit_ || pending_ || probe_; });
            continue;
        }
        if (wake_.wait_for(lock, idle_, [this] { return quit_ || pending_ || probe_; }))
            continue;
        if (Sounding()) continue;
        // Quiet for a while: an open device keeps its audio thread busy
        // mixing silence, so it is closed until the next effect.
        open_ = false;
        closing_ = true;
        lock.unlock();
        CloseDevice();
        lock.lock();
        closing_ = false;
        served_.notify_all();
    }
    const bool close = open_;
    open_ = false;
    lock.unlock();
    if (close) CloseDevice();
    // SDL keeps per-thread data (its error text) for threads it did not
    // start; this one ends here.
    if (sdl_) sdl_->SDL_TLSCleanup();
}

bool SdlSound::OpenDevice() {
    if (!sdl_) sdl_ = LoadSdl();
    if (!sdl_) return false;
    const SdlLibrary& sdl = *sdl_;
    const auto lock = LockSdlStart(sdl);
    // The device plays what is queued on it; SDL converts from this format
    // to whatever the hardware wants.
    SDL_AudioSpec want{};
    want.freq = Frequency;
    want.format = AUDIO_S16SYS;
    want.channels = Channels;
    want.samples = 1024;
    auto tryOpen = [&]() {
        if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        device_ = sdl.SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = tryOpen();
    if (!ok) {
        // No sound card: SDL's dummy device keeps the effects' timing and
        // code paths alive without any output.
        sdl.SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = tryOpen();
        sdl.SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!ok) return false;
    // The device always takes the same format, so the chime is made once.
    if (beep_.empty()) beep_ = MakeBeep(sdl);
    sdl.SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSound::CloseDevice() {
    const auto lock = LockSdlStart(*sdl_);
    sdl_->SDL_CloseAudioDevice(device_);
    device_ = 0;
    sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::Sounding() const {
    return device_ != 0 && sdl_->SDL_GetQueuedAudioSize(device_) > 0;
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

void SdlSound::Start(veltrix::SoundEffect effect) {
    // A new effect replaces the one still playing.
    sdl_->SDL_ClearQueuedAudio(device_);
    // Read at the moment of playing, against the current directory then, so
    // a changed or removed file is noticed at the next play.
    const std::vector<std::uint8_t> samples = LoadWave(*sdl_, FileName(effect));
    const std::vector<std::uint8_t>& play = samples.empty() ? beep_ : samples;
    if (!play.empty()) sdl_->SDL_QueueAudio(device_, play.data(), static_cast<Uint32>(play.size()));
}
