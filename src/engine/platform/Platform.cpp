/*
 * Carries out link, sharing and focus requests around one State held as an engine service. Links
 * and shared texts reach the system only while systemAccess is on; the checks, traces and toast
 * work the same without it. ShareText starts the toast, a frame system counts its time down, and
 * toastOpacity turns what remains into a fade.
 */
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/WebPage.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {
struct Toast final : FrameSystem {
    std::string text;
    float remaining = 0;
    bool registered = false;
    // Stops at 0, which toastOpacity reads as nothing showing.
    void Tick() override { remaining = std::max(0.0f, remaining - Time::unscaledDeltaTime()); }
};

struct State {
    bool focused = true;
    bool systemAccess = false;
    Toast toast;
};
State& St() {
    return Engine::Service<State>();
}

}  // namespace

Event<bool> Platform::OnFocusChanged;

bool Platform::OpenLink(std::string_view url) {
    const bool allowed = Links::IsAllowed(url);
    bool opened = false;
    if (!allowed) {
        Log::Warning("Not opening the link '{}': it is not one of the game's own addresses", url);
    } else if (St().systemAccess) {
        // A string_view need not end in a null character, which SDL_OpenURL's C string requires,
        // hence the copy.
        const std::string text(url);
#ifdef __EMSCRIPTEN__
        opened = WebPage::OpenLink(text);
#else
        opened = SDL_OpenURL(text.c_str()) == 0;
#endif
        if (!opened) Log::Warning("The system could not open {}: {}", url, SDL_GetError());
    }
    if (Trace::enabled()) Trace::Emit("open_url", {{"url", url}, {"allowed", allowed}, {"opened", opened}});
    // Without system access an allowed link counts as a success although the trace records opened
    // as false.
    return allowed && (opened || !St().systemAccess);
}

void Platform::ShareText(const std::string& text) {
    State& s = St();
#ifdef __EMSCRIPTEN__
    // The page shares through the phone's share sheet, or copies where there is none.
    if (s.systemAccess) WebPage::Share(text);
#else
    if (s.systemAccess && SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning("Cannot copy to the clipboard: {}", SDL_GetError());
#endif
    // The toast joins the frame systems on the first share only; a second registration would have
    // it tick twice a frame and fade too early.
    if (!s.toast.registered) {
        Engine::AddSystem(FrameStage::Input, s.toast);
        s.toast.registered = true;
    }
    s.toast.text = kCopiedText;
    // A share during a showing toast restarts its full time.
    s.toast.remaining = kToastSeconds;
    if (Trace::enabled()) Trace::Emit("share", {{"text", text}});
}

std::string_view Platform::PackageId() {
    return BRINDLECOTE_PACKAGE_ID;
}

bool Platform::hasFocus() {
    return St().focused;
}

void Platform::SetFocus(bool focused) {
    if (St().focused == focused) return;
    // Stored before anyone is told, so a subscriber that calls hasFocus() sees the new value.
    // Repeated reports have already returned above.
    St().focused = focused;
    Input::SetFocus(focused);
    if (Trace::enabled()) Trace::Emit("focus", {{"focused", focused}});
    OnFocusChanged.Raise(focused);
}

void Platform::SetSystemAccess(bool on) {
    St().systemAccess = on;
}
bool Platform::systemAccess() {
    return St().systemAccess;
}

const std::string& Platform::toastText() {
    return St().toast.text;
}

float Platform::toastOpacity() {
    const float r = St().toast.remaining;
    if (r <= 0) return 0;
    // Full for most of its time, then a quick fade.
    constexpr float fade = 0.4f;
    // With 1.6 s left, 1.6 / 0.4 = 4 is capped to 1; with 0.1 s left the opacity is 0.25.
    return std::min(1.0f, r / fade);
}

void Platform::Reset() {
    // Focus is set directly, so OnFocusChanged is not raised. The toast's registered flag is kept,
    // so a later share doesn't add it again.
    State& s = St();
    s.focused = true;
    s.systemAccess = false;
    s.toast.remaining = 0;
    s.toast.text.clear();
    Links::Reset();
}

}  // namespace engine
