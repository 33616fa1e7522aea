#include "engine/app/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
struct State {
    bool quit = false;
    bool fullscreen = false;
    std::function<void(bool)> handler;
};
State& St() {
    return Engine::Service<State>();
}
}  // namespace

bool Application::canQuit() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return false;
#elif defined(__EMSCRIPTEN__)
    // A page is left by closing its tab; the headless runner under node is the desktop's.
    // JavaScript, which clang-format would split.
    // clang-format off
    return EM_ASM_INT({ return typeof window === 'object' ? 0 : 1; }) != 0;
    // clang-format on
#else
    return true;
#endif
}

void Application::Quit() {
    St().quit = true;
    if (Trace::enabled()) Trace::Emit("quit");
}
bool Application::quitRequested() {
    return St().quit;
}

void Application::SetFullscreen(bool on) {
    St().fullscreen = on;
    if (St().handler) St().handler(on);
}
bool Application::fullscreen() {
    return St().fullscreen;
}

void Application::SetFullscreenHandler(std::function<void(bool)> handler) {
    St().handler = std::move(handler);
}

void Application::Reset() {
    St() = State{};
}

}  // namespace engine
