// Leaks one sound effect's samples on purpose, read the way the game reads
// its effects: the sanitizer run must report it, so a leak in the game's own
// sound code cannot hide behind the suppressions.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main() {
    // A tiny wave file of silence, written where the effect would be.
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/leaked-effect-" + std::to_string(SDL_GetTicks64() ^ std::rand()) + ".wav";
    SDL_AudioSpec wave{};
    wave.freq = 22050;
    wave.format = AUDIO_S16LSB;
    wave.channels = 1;
    static const Uint8 header[44] = {'R', 'I', 'F', 'F', 36 + 64, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,
                                     0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,
                                     'd', 'a', 't', 'a', 64, 0, 0, 0};
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 2;
    Uint8 silence[64] = {};
    std::fwrite(header, 1, sizeof header, file);
    std::fwrite(silence, 1, sizeof silence, file);
    std::fclose(file);

    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    const bool loaded = SDL_LoadWAV(path.c_str(), &wave, &samples, &bytes) != nullptr;
    std::remove(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "could not read the effect: %s\n", SDL_GetError());
        return 2;
    }
    std::printf("%u bytes of samples at %p, never freed\n", bytes, static_cast<void*>(samples));
    SDL_Quit();
    return 0;
}
