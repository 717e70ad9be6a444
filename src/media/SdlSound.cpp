#include "media/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstring>
#include <pthread.h>

#include "media/SdlRuntime.h"

namespace {

constexpr int Frequency = 44100;
constexpr int Channel = 0;

// A short soft two-tone chime, played when an effect's file is missing or
// unreadable, so the player still hears that something happened.
std::vector<std::uint8_t> MakeBeep(int frequency, Uint16 format, int channels) {
    const int frames = frequency * 18 / 100;
    std::vector<std::int16_t> mono(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frequency;
        const double tone = (i < frames / 2) ? 880.0 : 660.0;
        const double envelope = std::exp(-6.0 * (i % (frames / 2)) / (frames / 2.0));
        mono[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(9000.0 * envelope * std::sin(2.0 * M_PI * tone * t));
    }
    // Convert to the device's own format so QuickLoad_RAW can play it as is.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency, format, static_cast<Uint8>(channels), frequency) < 0)
        return {};
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(frames) * 2 * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), mono.data(), static_cast<std::size_t>(frames) * 2);
    cvt.buf = buffer.data();
    cvt.len = frames * 2;
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return {};
    buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
    return buffer;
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
    served_.wait(lock, [this] { return tried_ && done_ >= asked_ && !closing_; });
}

bool SdlSound::Available() {
    std::unique_lock lock(mutex_);
    WaitUntilServed(lock);
    return usable_;
}

bool SdlSound::Playing() {
    std::unique_lock lock(mutex_);
    WaitUntilServed(lock);
    return open_ && Mix_Playing(Channel) != 0;
}

bool SdlSound::DeviceOpen() {
    std::unique_lock lock(mutex_);
    WaitUntilServed(lock);
    return open_;
}

void SdlSound::Run() {
    pthread_setname_np(pthread_self(), "veltrix-sound");
    const bool opened = OpenDevice();
    std::unique_lock lock(mutex_);
    tried_ = true;
    usable_ = open_ = opened;
    served_.notify_all();
    while (!quit_) {
        if (pending_) {
            const veltrix::SoundEffect effect = *pending_;
            pending_.reset();
            const std::uint64_t upTo = asked_;
            const bool reopen = usable_ && !open_;
            lock.unlock();
            const bool ready = reopen ? OpenDevice() : usable_;
            if (ready) Start(effect);
            lock.lock();
            if (reopen) open_ = ready;
            done_ = upTo;
            served_.notify_all();
            continue;
        }
        if (!open_) {
            wake_.wait(lock, [this] { return quit_ || pending_; });
            continue;
        }
        if (wake_.wait_for(lock, idle_, [this] { return quit_ || pending_; }))
            continue;
        if (Mix_Playing(Channel)) continue;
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
}

bool SdlSound::OpenDevice() {
    const auto sdl = LockSdlStart();
    auto tryOpen = []() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    bool ok = tryOpen();
    if (!ok) {
        // No sound card: SDL's dummy device keeps the effects' timing and
        // code paths alive without any output.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!ok) return false;
    Mix_AllocateChannels(1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    beepSamples_ = MakeBeep(frequency, format, channels);
    if (!beepSamples_.empty())
        beep_ = Mix_QuickLoad_RAW(beepSamples_.data(), static_cast<Uint32>(beepSamples_.size()));
    return true;
}

void SdlSound::CloseDevice() {
    StopCurrent();
    if (beep_) Mix_FreeChunk(beep_);
    beep_ = nullptr;
    beepSamples_.clear();
    const auto sdl = LockSdlStart();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::StopCurrent() {
    Mix_HaltChannel(Channel);
    if (current_ && !currentIsBeep_) Mix_FreeChunk(current_);
    current_ = nullptr;
    currentIsBeep_ = false;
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
    StopCurrent();
    // Opened at the moment of playing, against the current directory then,
    // so a changed or removed file is noticed at the next play.
    current_ = Mix_LoadWAV(FileName(effect));
    currentIsBeep_ = current_ == nullptr;
    if (currentIsBeep_) current_ = beep_;
    if (current_) Mix_PlayChannel(Channel, current_, 0);
}
