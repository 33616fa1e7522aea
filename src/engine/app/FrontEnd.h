#pragma once
// Engine-internal: what the window does with SDL's events. Pointer (mouse and touch) and keys go to
// the engine's input state, focus to Platform, and the window's own keys (F11, Alt+Enter) toggle
// fullscreen here without reaching the game.
//
//   FrontEndInput input(window);
//   while (SDL_PollEvent(&e)) if (input.Handle(e) == FrontEndInput::Result::Quit) running = false;
#include <SDL2/SDL.h>

namespace engine {

class FrontEndInput {
  public:
    enum class Result { Handled, Quit };

    explicit FrontEndInput(SDL_Window* window) : window_(window) {}
    Result Handle(const SDL_Event& event);
    void ToggleFullscreen();

    // Touch positions come normalised to the window; this maps them to the canvas.
    static bool WindowToCanvas(SDL_Renderer* renderer, float windowX, float windowY, float& canvasX,
                               float& canvasY);

  private:
    SDL_Window* window_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace engine
