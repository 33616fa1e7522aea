#pragma once
// Input: the pointer, the keys, the screen and the application focus, as the game reads them during
// a frame, and the feeding calls of the front end (SDL) and the headless runner.
//
//   if (engine::Input::pointerHeld() && engine::Input::pointerPixelPosition().x <
//   engine::Input::screenPixelWidth() / 2) ... if (engine::Input::GetKeyDown("Escape")) TogglePause();
//   focusSub_ = engine::Input::focusChanged.Subscribe([](bool focused) { ... });
//
//   // front end, whenever the platform reports something:
//   engine::Input::PointerMove(engine::Input::PixelsToCanvas({px, py}));
//   engine::Input::PointerDown();  engine::Input::PointerUp();
//   engine::Input::KeyDown("Space"); engine::Input::KeyUp("Space"); engine::Input::SetFocus(false);
//
// Feeding calls only queue. At the start of the next frame (the input stage, installed by
// engine::ui::InstallUiSystems) the queue is applied in order: the per-frame flags of the previous
// frame are cleared, the state changes, and pointer presses are routed to the controls (see
// UiSystems.h). So a press fed between two frames is seen by every Update of the next frame, and a
// press and release fed together make a tap: both "this frame" flags are set and the click happens.
// Key names: "A".."Z", "0".."9", "F1".."F12", "Space", "Return", "Escape", "Tab", "Backspace",
// "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
// "RightAlt". Names are case-sensitive; the front end maps its platform's keys onto them.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Input {
  public:
    // ---- read by the game ----
    // Canvas units (origin top-left, y down); outside the canvas over the letterbox bars.
    static Vec2 pointerPosition();
    // The same point in window pixels.
    static Vec2 pointerPixelPosition();
    static bool pointerHeld();
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();

    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Whether any key went down this frame (most frames none did: a key handler can stop there).
    static bool anyKeyDown();

    // The window, in whole pixels (1920 × 1080 until the front end says otherwise), and its width in
    // canvas units (the canvas plus any side bars).
    static int screenPixelWidth();
    static int screenPixelHeight();
    static float screenCanvasWidth();
    static Vec2 PixelsToCanvas(Vec2 pixels);
    static Vec2 CanvasToPixels(Vec2 canvas);

    static bool hasFocus();
    // Raised in the input stage with true when the application gains focus, false when it loses it.
    static Event<bool> focusChanged;
    // Raised at the end of the input stage when a key went down or up in it: what waits for a key
    // can sleep until then (the frame's Updates all come after it).
    static Event<> keysChanged;

    // ---- fed by the front end and the headless runner (queued) ----
    static void PointerMove(Vec2 canvas);
    static void PointerDown();
    static void PointerUp();
    static void KeyDown(std::string name);
    static void KeyUp(std::string name);
    static void SetFocus(bool focused);
    // At once: the window's size in pixels.
    static void SetScreenSize(int pixelWidth, int pixelHeight);

    // ---- frame loop and tests ----
    // The input stage: applies the queue and routes the pointer.
    static void ApplyQueued();
    static std::size_t queued();
    // Back to a fresh program's state (subscribers of focusChanged stay).
    static void Reset();
};

}  // namespace engine
