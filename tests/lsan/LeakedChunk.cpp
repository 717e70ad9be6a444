// Leaks one sound chunk on purpose: the sanitizer run must report it, so a
// leak in the game's own sound code cannot hide behind the suppressions.
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>

int main() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "no audio device: %s\n", SDL_GetError());
        return 2;
    }
    static Uint8 silence[4096] = {};
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(silence, sizeof silence);
    if (!chunk) return 2;
    std::printf("chunk at %p, never freed\n", static_cast<void*>(chunk));
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
