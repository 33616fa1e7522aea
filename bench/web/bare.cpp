// The bare page beside which bench/web/figures.mjs times the game's first frame: SDL from the same
// prefix, a window, a renderer, and frames that only clear and present, through the same loop.
#include <SDL2/SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* renderer = nullptr;
void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 11, 12, 14, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}
}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    emscripten_set_main_loop(Frame, 0, true);
    return 0;
}
