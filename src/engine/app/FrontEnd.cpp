#include "engine/app/FrontEnd.h"

#include "engine/platform/Platform.h"

namespace engine {

void FrontEndInput::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool FrontEndInput::WindowToCanvas(SDL_Renderer* renderer, float windowX, float windowY, float& canvasX,
                                   float& canvasY) {
    if (!renderer) return false;
    SDL_RenderWindowToLogical(renderer, int(windowX), int(windowY), &canvasX, &canvasY);
    return true;
}

FrontEndInput::Result FrontEndInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Platform::SetFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Platform::SetFocus(false);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (!e.key.repeat && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
                ToggleFullscreen();
                break;
            }
            break;
        }
        default:
            break;
    }
    return Result::Handled;
}

}  // namespace engine
