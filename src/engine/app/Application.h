#pragma once
// What the game may ask of the program around it: to quit, and to show its window full screen.
//
//   if (engine::Application::canQuit()) engine::Application::Quit();   // the window closes after this frame
//   engine::Application::SetFullscreen(true);                            // applied by the window at once
//
// Headless runs and tests have no window: a quit is only traced and remembered, and the fullscreen
// wish is kept for a window opened later. Main thread only.
#include <functional>

namespace engine {

class Application {
  public:
    // Whether a Quit button makes sense here (a desktop program; phones leave through their home key).
    static bool canQuit();
    static void Quit();
    static bool quitRequested();

    static void SetFullscreen(bool on);
    static bool fullscreen();

    // The window: what to do when the game asks for fullscreen (null when there is no window).
    static void SetFullscreenHandler(std::function<void(bool)> handler);
    // Tests: no quit asked, windowed, no handler.
    static void Reset();
};

}  // namespace engine
