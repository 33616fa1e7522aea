#pragma once
// The headless runner: any scene, no window and no sound device, at a fixed frame rate of game time
// as fast as the machine allows. Input comes from a script; what happens goes to a trace.
//
//   HeadlessOptions o;  o.scene = "Game";  o.scriptPath = "night1.txt";  o.tracePath = "-";
//   int status = RunHeadless(o);      // 0 when the run ends normally, 2 for a bad script line
//
// Script: one command a line, '#' starts a comment.
//   wait SECONDS      let SECONDS of frames pass (counted in frames at the run's rate, so a paused
//                     game does not stall the script)
//   tap NAME          press and release on a control (a one-frame press); NAME is an object name that is
//                     unique in the scene, or a slash path ("Panel/Map/1-A")
//   down NAME, up NAME    press or release on a control and stay there (holds)
//   pointer X Y       move the pointer to canvas coordinates (1920 x 1080, origin top-left)
//   press, release    the primary button at the pointer
//   key NAME          a one-frame key press ("Space", "Escape", "C", "1")
//   keydown NAME, keyup NAME   hold and let go of a key
//   screenshot FILE   write a PNG of the current frame
// An unknown command, a bad argument or a missing control stops the run with the line number and
// exit status 2. A trace that cannot be written (a full disk) ends the run with status 1.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Replay;

struct HeadlessOptions {
    std::string scene = "MainMenu";
    std::uint32_t seed = 0;
    std::string scriptPath;         // empty: no script
    std::string tracePath;          // empty: no trace; "-": standard output
    std::optional<double> seconds;  // stop after seconds * fps frames
    int fps = 60;
    // Screenshot lines only fit the frame's labels (warning of one that does not fit, as the PNG's
    // drawing does) and write no file: the text-fit check of every gallery state in each language.
    bool labelsOnlyScreenshots = false;
    // Called before every frame, after the script's input for that frame (bots play through this).
    std::function<void()> beforeFrame;
    // Called after every frame; true ends the run there (the balance runs stop when the night ends).
    std::function<bool()> stopAfterFrame;
    // A recording to play back: its frames' input and deltas, for as many frames as it holds
    // (or --seconds, when that is shorter). A script can run beside it.
    const Replay* replay = nullptr;
};

enum class ScriptOp { Wait, Tap, Down, Up, Pointer, Press, Release, Key, KeyDown, KeyUp, Screenshot };

struct ScriptCommand {
    ScriptOp op;
    int line = 0;
    std::string argument;  // control name, key name or file
    double x = 0, y = 0;   // wait seconds (x), pointer position (x, y)
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Bounds of a script: its size, a line's length, a wait's length, a pointer's coordinates.
inline constexpr std::size_t kMaxScriptBytes = std::size_t(1) << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;
inline constexpr double kMaxWaitSeconds = 86400;
inline constexpr double kMaxPointerCoordinate = 100000;

// Parses a script; on a bad line returns the error instead. Beyond the syntax it refuses a script
// over its bounds, a NUL byte, an unknown key, a control path with an empty name ("Panel/Map/") and
// a screenshot whose folder does not exist.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out);
// Reads and parses the script file (a folder is refused); the error is "FILE:LINE: message", or
// "--script: ..." when the file cannot be read.
std::optional<std::string> LoadScript(const std::string& path, std::vector<ScriptCommand>& out);
// The key names a script may use, the same names the window gives real keys.
bool IsScriptKeyName(std::string_view name);

int RunHeadless(const HeadlessOptions& options);

}  // namespace engine
