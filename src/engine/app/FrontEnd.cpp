/*
 * Turns SDL's events into the engine's input feed: pointer moves and presses, named keys, focus
 * changes and the size of the output. Handle takes one event at a time and passes on what the game
 * should see through Feed, so mouse, touch, keyboard and game pad end in the same stream. A finger
 * and a mouse press are remembered between events, so that a release is fed only after a press
 * that was fed. The window's own keys leave this path and go to Application, and a request to quit
 * is handed back to the caller as a result.
 */
#include "engine/app/FrontEnd.h"

#include <array>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Replay.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Input.h"

namespace engine {

FrontEndInput::FrontEndInput(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

void FrontEndInput::ToggleFullscreen() {
    // Asks SDL for the window's real state. SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit too,
    // so the test holds for both kinds of SDL fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // Through the application, so the settings screen's switch shows what the window does.
    Application::SetFullscreen(!full);
}

// The names must be ones KeyName also gives, because the game cannot tell a pad from a keyboard.
// Buttons without a name give an empty view, which Handle drops.
std::string_view FrontEndInput::PadButtonName(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        case SDL_CONTROLLER_BUTTON_A:
            return "Return";
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Escape";
        case SDL_CONTROLLER_BUTTON_START:
            return "Escape";
        default:
            return {};
    }
}

void FrontEndInput::ReportSize() {
    int w = 0, h = 0;
    // The renderer's output is measured, not the window: on a high-density display it can have
    // more pixels than the window has units. A failed query or an empty size feeds nothing, so the
    // last size reported stands.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0)
        Feed({InputFeed::Kind::Size, float(w), float(h)});
}

// The views returned point into static tables or string literals, so they stay valid after the
// call.
std::string_view FrontEndInput::KeyName(SDL_Keycode key) {
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> a;
        for (int i = 0; i < 26; ++i) a[std::size_t(i)] = std::string(1, char('A' + i));
        return a;
    }();
    static const std::array<std::string, 10> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const std::array<std::string, 12> functions{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                       "F7", "F8", "F9", "F10", "F11", "F12"};
    // SDL's codes for letters are the lower-case ASCII ones and run without gaps: SDLK_c - SDLK_a
    // is 2, which gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return letters[std::size_t(key - SDLK_a)];
    if (key >= SDLK_0 && key <= SDLK_9) return digits[std::size_t(key - SDLK_0)];
    // The keypad's codes run from 1 to 9 with 0 after them, so 7 gives 6 + 1 = index 7, and 0
    // needs its own line.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return digits[std::size_t(key - SDLK_KP_1 + 1)];
    if (key == SDLK_KP_0) return digits[0];
    if (key >= SDLK_F1 && key <= SDLK_F12) return functions[std::size_t(key - SDLK_F1)];
    switch (key) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";  // a phone's back button
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LCTRL:
            return "LeftCtrl";
        case SDLK_RCTRL:
            return "RightCtrl";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        default:
            return {};
    }
}

void FrontEndInput::PointerAt(float canvasX, float canvasY) {
    Feed({InputFeed::Kind::Move, canvasX, canvasY});
}

// Only SDL_QUIT gives Result::Quit; an event that is ignored counts as Handled.
FrontEndInput::Result FrontEndInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Feed({InputFeed::Kind::Focus, 0, 0, {}, true});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Feed({InputFeed::Kind::Focus, 0, 0, {}, false});
                    break;
                // SDL sends this one for changes made by the program as well as by the user, so a
                // switch to fullscreen is reported too.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ReportSize();
                    break;
                default:
                    break;
            }
            break;
        // With a logical size set, SDL has already turned mouse positions into canvas units.
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The finger cases below handle those, so
            // without this test one touch would press twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerAt(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The position goes first, so the press lands where the button went down even if no
            // motion event came before it.
            PointerAt(float(e.button.x), float(e.button.y));
            Feed({InputFeed::Kind::Down});
            mouseDown_ = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            PointerAt(float(e.button.x), float(e.button.y));
            Feed({InputFeed::Kind::Up});
            mouseDown_ = false;
            break;
        // Touches come normalised to the window; the first finger down is the pointer until it lifts.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            // While one finger holds the pointer, a second one's down stops here, and its moves
            // and lift stop at the next test because the id differs.
            if (e.type == SDL_FINGERDOWN && fingerDown_) break;
            if (e.type != SDL_FINGERDOWN && (!fingerDown_ || f.fingerId != finger_)) break;
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            float x = 0, y = 0;
            // Two steps: the 0 to 1 position becomes window units (0.5 of 1280 is 640), then SDL
            // takes out the scale and the borders of the logical size.
            SDL_RenderWindowToLogical(renderer_, int(f.x * float(ww)), int(f.y * float(wh)), &x, &y);
            PointerAt(x, y);
            if (e.type == SDL_FINGERDOWN) {
                finger_ = f.fingerId;
                fingerDown_ = true;
                Feed({InputFeed::Kind::Down});
            } else if (e.type == SDL_FINGERUP) {
                fingerDown_ = false;
                Feed({InputFeed::Kind::Up});
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            const bool windowKey = key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
            if (windowKey) {
                // Repeats are ignored, or holding the key would flip the window back and forth.
                // The release is swallowed as well.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                break;
            }
            if (e.key.repeat) break;
            const std::string_view name = KeyName(key);
            if (name.empty()) break;
            Feed({e.type == SDL_KEYDOWN ? InputFeed::Kind::KeyDown : InputFeed::Kind::KeyUp, 0, 0,
                  std::string(name)});
            break;
        }
        // Here "which" is a device index, as both calls below expect, not the instance id that
        // button events carry. SDL sends button events only for a controller that has been opened.
        case SDL_CONTROLLERDEVICEADDED:
            // Opened for as long as the program runs; SDL closes it when it is unplugged.
            if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Through the same feed as the keyboard, so a recording replays them as keys.
            const std::string_view name = PadButtonName(e.cbutton.button);
            if (name.empty()) break;
            Feed({e.type == SDL_CONTROLLERBUTTONDOWN ? InputFeed::Kind::KeyDown : InputFeed::Kind::KeyUp, 0,
                  0, std::string(name)});
            break;
        }
        default:
            break;
    }
    return Result::Handled;
}

}  // namespace engine
