// The floor of a first frame: a bare SDL program that opens a window the game's size, makes a
// renderer, clears, presents once and quits. bench/first_frame.sh times it beside the game, on the
// renderer the game picked: --software for SDL's software renderer presenting straight to the window
// (as the game draws where there is no GPU, or where OpenGL would be drawn by the CPU), else SDL's
// default one. With --frames N it goes on clearing and presenting N frames at about 60 a second, polling
// its events between them (the window's own floor of allocations per frame, bench/frame_allocs.sh).
//
//   build/bare_window [--software] [--frames N]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool software = false;
    long frames = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0) software = true;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    for (long f = 0; f < frames; ++f) {
        if (f > 0) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_Delay(16);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
