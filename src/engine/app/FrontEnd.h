#pragma once
// Engine-internal: what the window does with SDL's events. The mouse and the first finger on a touch
// screen drive the engine's pointer (engine::Input), keys reach it by name, window focus goes to
// Platform::SetFocus, and the window's own keys (F11, Alt+Enter) toggle fullscreen without reaching
// the game.
//
//   FrontEndInput input(window, renderer);
//   while (SDL_PollEvent(&e)) if (input.Handle(e) == FrontEndInput::Result::Quit) running = false;
#include <SDL2/SDL.h>

#include <string_view>

namespace engine {

class FrontEndInput {
  public:
    enum class Result { Handled, Quit };

    FrontEndInput(SDL_Window* window, SDL_Renderer* renderer);
    Result Handle(const SDL_Event& event);
    void ToggleFullscreen();
    // Tells the engine the window's size in pixels (at start and after every resize).
    void ReportSize();

    // The engine's name of a key ("A", "7", "F5", "Space", "Escape", "LeftShift"...), or empty for a
    // key the game has no name for.
    static std::string_view KeyName(SDL_Keycode key);
    // The key a game pad's button stands for: the d-pad for the arrows, A for Return, B, Back and
    // Start for Escape; empty for the others.
    static std::string_view PadButtonName(int button);

  private:
    void PointerAt(float canvasX, float canvasY);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
