#pragma once
// The game in a window, and screenshots without one.
//
//   engine::WindowOptions options;                 // 1280 × 720, vsync, starts on "MainMenu"
//   return engine::RunWindow(options);             // returns when the window is closed
//
//   engine::SaveScreenshot("out/menu.png");        // headless: the current frame as a 1920 × 1080 PNG
//
// RunWindow opens a resizable window titled "Brindlecote" that shows the 1920 × 1080 canvas
// letterboxed at any size (sharp on high-DPI screens), F11 or Alt+Enter toggles fullscreen, and the
// frame loop runs engine::Engine::Frame with the real time between frames (at most 0.1 s, so a stall
// does not jump the game ahead). The random source is seeded and the trace and the recording begin
// just before the start scene is built, once the window, renderer and sound are set up, in the same
// order as a headless run, so that a replay writes the same trace. Mouse and touch drive the pointer, keys
// reach the game, and window focus reaches Platform::OnFocusChanged. Sound plays through the audio device
// when there is one. Closing the window unloads the scene (its OnDestroy handlers run) and returns 0. With no
// display it prints one line saying so and how to run headless, and returns 1.
//
// SaveScreenshot draws the current scene with SDL's software renderer onto a surface (no window, no
// display needed) through the same drawing code as the window, and writes it as a PNG, creating
// the file's folder. It returns false, with a warning, when the file cannot be written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
    int width = 1280;  // window size in screen units before any resizing
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Loaded before the first frame unless a scene is already current; empty: whatever is current.
    std::string startScene = "MainMenu";
    // Stops after this many frames (0: runs until closed). For checking the window under a virtual display.
    long maxFrames = 0;
    // When set, the last frame is also written here as a PNG read back from the window.
    std::string exitScreenshot;
    // The window's icon, a picture's resource path; a missing one leaves the desktop's default.
    std::string icon = "Images/Icon/brindlecote";
    // Called before each frame, as the headless runner's bots are (benchmarks play a night with one).
    std::function<void()> beforeFrame;
    // The seed of the random source; none: a fresh one from the system, so that games differ.
    std::optional<std::uint32_t> seed;
    // The trace, as the headless runner writes it ("-": standard output), from the start scene on.
    std::string tracePath;
    // Records the run for `--replay` (see Replay.h): the seed, `flags`, the settings and every input.
    std::string recordPath;
    std::vector<std::string> flags;
};

int RunWindow(const WindowOptions& options);

// What a headless screenshot makes: the PNG, or only the frame's labels fitted to their boxes as the
// PNG would show them (with the same warning for one that does not fit) and no file, for checks of
// every label at a fraction of the cost.
enum class ScreenshotKind { Png, LabelsOnly };
bool SaveScreenshot(const std::string& pngPath, ScreenshotKind kind = ScreenshotKind::Png);

// The message RunWindow prints when there is no display.
std::string NoDisplayMessage(const std::string& reason);

}  // namespace engine
