#pragma once
// What the game asks of the machine it runs on: links, sharing, focus, the package identifier.
//
//   Platform::OpenLink(Links::Get("community_chat"));      // true when it opened (see Links.h)
//   Platform::ShareText("I survived 04:12 in the Endless Nightmare");   // clipboard + "Copied" on screen
//   Platform::PackageId();                                     // "com.brindlecote.game" (a build setting)
//   sub_ = Platform::OnFocusChanged.Subscribe([](bool focused) { ... });   // raised at once on a change
//
// Only the build's own addresses are opened (Links::IsAllowed: exact matches, nothing else); they
// go to SDL_OpenURL, which hands them to the system's opener directly, never through a shell.
// Until the window turns system access on (SetSystemAccess), nothing leaves the process: links and
// shared texts are only traced, so tests and headless runs open no browser and touch no clipboard.
// Either way the call is traced ("open_url", "share") and a share shows the confirmation.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/platform/Links.h"

namespace engine {

class Platform {
  public:
    // Opens the link in the system's handler when it is one of the build's addresses. True when it
    // opened (without system access: when it would have); false, with a warning, when it is refused
    // or the system could not open it. An empty link (an address the build does not have) is false.
    static bool OpenLink(std::string_view url);

    // Desktop sharing: the text goes to the clipboard and a short confirmation shows on screen.
    static void ShareText(const std::string& text);
    static constexpr const char* kCopiedText = "Copied";
    static constexpr float kToastSeconds = 1.6f;

    static std::string_view PackageId();

    // Focus of the game's window. The window reports it here, the one place it enters the engine:
    // OnFocusChanged is raised at once on each change, and engine::Input (whose focusChanged is
    // raised at the next frame's input stage) is told as well, so both always agree.
    static Event<bool> OnFocusChanged;
    static bool hasFocus();
    static void SetFocus(bool focused);

    // The window turns real links and the clipboard on; off by default (tests, headless).
    static void SetSystemAccess(bool on);
    static bool systemAccess();

    // The confirmation that is showing: its text and opacity (0 when none). Counts down in unscaled
    // time, so it fades out while the game is paused too.
    static const std::string& toastText();
    static float toastOpacity();

    // Tests: back to the state of a fresh program (no toast, focused, no system access).
    static void Reset();
};

}  // namespace engine
