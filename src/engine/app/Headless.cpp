/*
 * Plays a scene with no window, one fixed step at a time, driven by a script, a recording or a
 * callback. LoadScript reads the script and ParseScript checks every line before anything runs;
 * RunHeadless then opens the trace, seeds the random source, loads the scene and loops over the
 * frames. In each frame ScriptPlayer carries out the commands that are due, before the engine
 * steps, so the frame sees their input. A bad script, an unknown scene or a command that fails
 * gives status 2, and a trace that could not be fully written gives 1 if nothing else went wrong.
 */
#include "engine/app/Headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/HeadlessInput.h"
#include "engine/app/Replay.h"
#include "engine/app/Systems.h"
#include "engine/app/TraceSession.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/device/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/FileKind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Utf8.h"
#include "engine/localization/Localization.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"

namespace engine {
namespace {

// One script command: its word, its operation and the shape of its argument, by which ParseScript
// chooses how to read the rest of the line.
struct OpInfo {
    const char* name;
    ScriptOp op;
    enum { None, Name, Number, Point, File } args;
};
// The rows must stay in the order of ScriptOp's values: ScriptPlayer::Execute uses the operation
// as an index here to name the command in the trace.
constexpr OpInfo kOps[] = {
    {"wait", ScriptOp::Wait, OpInfo::Number},
    {"tap", ScriptOp::Tap, OpInfo::Name},
    {"down", ScriptOp::Down, OpInfo::Name},
    {"up", ScriptOp::Up, OpInfo::Name},
    {"pointer", ScriptOp::Pointer, OpInfo::Point},
    {"press", ScriptOp::Press, OpInfo::None},
    {"release", ScriptOp::Release, OpInfo::None},
    {"key", ScriptOp::Key, OpInfo::Name},
    {"keydown", ScriptOp::KeyDown, OpInfo::Name},
    {"keyup", ScriptOp::KeyUp, OpInfo::Name},
    {"screenshot", ScriptOp::Screenshot, OpInfo::File},
};

// The whole text must be a finite number: "2.5s" fails because strtod stops at the "s", and
// "1e999" because it overflows to infinity. A failed call may still have written to out.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// What a command's argument must be, apart from its syntax: a known key, a control path without an
// empty name, a screenshot into a folder that exists.
std::optional<std::string> CheckArgument(const ScriptCommand& c) {
    // Called while parsing, so a mistake is reported with its line before the run begins.
    // ParseScript has already refused an empty argument for these commands, which front() and
    // back() below rely on.
    switch (c.op) {
        case ScriptOp::Key:
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            if (!IsScriptKeyName(c.argument))
                return fmt::format(
                    "unknown key '{}' (A to Z, 0 to 9, F1 to F12, Space, Return, Escape, Tab, "
                    "Backspace, Left, Right, Up, Down, LeftShift, RightShift, LeftCtrl, "
                    "RightCtrl, LeftAlt, RightAlt)",
                    c.argument);
            return std::nullopt;
        case ScriptOp::Tap:
        case ScriptOp::Down:
        case ScriptOp::Up:
            // Only a name with a slash is taken as a path: "/Play", "Menu/" and "Menu//Play" are
            // refused, and "Play" passes. Whether the control exists is not known until the
            // command runs.
            if (c.argument.find('/') != std::string::npos &&
                (c.argument.front() == '/' || c.argument.back() == '/' ||
                 c.argument.find("//") != std::string::npos))
                return fmt::format("'{}' is not a control path: a name between slashes is empty", c.argument);
            return std::nullopt;
        case ScriptOp::Screenshot: {
            const std::filesystem::path folder = std::filesystem::path(c.argument).parent_path();
            std::error_code ec;
            // Has to come before the test of the parent: for "shots/" the parent is "shots", which
            // may well exist, and the missing file name would go unnoticed.
            if (c.argument.back() == '/' || std::filesystem::is_directory(c.argument, ec))
                return fmt::format("'{}' is a folder; a screenshot needs a file name", c.argument);
            // A bare "a.png" has no parent and goes to the current folder, so there is nothing to
            // look up.
            if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
                return fmt::format("no folder '{}' to write the screenshot '{}' into", folder.string(),
                                   c.argument);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// "\r" counts as a blank because getline leaves it at the end of lines from a file with Windows
// line ends.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The script's own view of the run: where it is, what it waits for, and the one-frame presses it owes.
class ScriptPlayer {
  public:
    ScriptPlayer(const std::vector<ScriptCommand>& commands, std::string file, int fps, bool labelsOnly)
        : commands_(commands), file_(std::move(file)), fps_(fps), labelsOnly_(labelsOnly) {}

    // All three must hold. After a script that ends in "tap", the pending release keeps this false
    // for one more frame, so the press is let go before the run stops.
    bool done() const { return next_ >= commands_.size() && waitFrames_ == 0 && !releasePending_; }
    // The first command the run has not reached, if any.
    const ScriptCommand* notReached() const { return next_ < commands_.size() ? &commands_[next_] : nullptr; }

    // Runs the commands due before the coming frame. Returns an error to stop the run.
    std::optional<std::string> BeforeFrame() {
        // Releases come before the wait is looked at, so a tap or a key lasts one frame even when
        // the next command is a long "wait".
        if (releasePending_) {
            if (releasePointer_) headless::PointerUp();
            if (!releaseKey_.empty()) headless::KeyUp(releaseKey_);
            releasePointer_ = false;
            releaseKey_.clear();
            releasePending_ = false;
        }
        // The frame in which a wait begins is its first. For a wait of 3 frames, the count is set
        // to 3 and drops to 2 at the end of that same call; the next two calls bring it to 0, and
        // the following command runs in the fourth.
        if (waitFrames_ > 0) {
            --waitFrames_;
            return std::nullopt;
        }
        // Commands run together in one frame until a wait or a one-frame press stops the loop.
        // With two taps in a row, the second presses in the frame that releases the first, after
        // the release.
        while (next_ < commands_.size() && waitFrames_ == 0 && !releasePending_) {
            const ScriptCommand& c = commands_[next_++];
            if (auto error = Execute(c)) return fmt::format("{}:{}: {}", file_, c.line, *error);
        }
        if (waitFrames_ > 0) --waitFrames_;
        return std::nullopt;
    }

  private:
    std::optional<std::string> Execute(const ScriptCommand& c) {
        // Traced before it is carried out, so a command that fails still appears in the trace
        // ahead of its error.
        if (Trace::enabled()) {
            nlohmann::ordered_json fields{{"line", c.line}, {"command", kOps[int(c.op)].name}};
            if (!c.argument.empty()) fields["target"] = c.argument;
            if (c.op == ScriptOp::Pointer) fields["x"] = c.x, fields["y"] = c.y;
            Trace::Emit("input", fields);
        }
        switch (c.op) {
            case ScriptOp::Wait:
                // Rounded to the nearest frame: at 60 frames per second 0.01 s is 0.6 and waits
                // one frame, while 0.005 s is 0.3 and does not wait at all.
                waitFrames_ = long(std::llround(c.x * fps_));
                return std::nullopt;
            case ScriptOp::Pointer:
                headless::PointerMove(Vec2(float(c.x), float(c.y)));
                return std::nullopt;
            case ScriptOp::Press:
                headless::PointerDown();
                return std::nullopt;
            case ScriptOp::Release:
                headless::PointerUp();
                return std::nullopt;
            case ScriptOp::Key:
                headless::KeyDown(c.argument);
                // Kept for the next BeforeFrame, which lifts the key; the flag also ends this
                // frame's commands, so nothing can overwrite the name before it is used.
                releaseKey_ = c.argument;
                releasePending_ = true;
                return std::nullopt;
            case ScriptOp::KeyDown:
                headless::KeyDown(c.argument);
                return std::nullopt;
            case ScriptOp::KeyUp:
                headless::KeyUp(c.argument);
                return std::nullopt;
            case ScriptOp::Screenshot:
                headless::Screenshot(c.argument, labelsOnly_);
                return std::nullopt;
            case ScriptOp::Tap:
            case ScriptOp::Down:
            case ScriptOp::Up: {
                Vec2 point;
                // The control is looked up when the command runs, so the press goes to where it is
                // in this frame. On an error the pointer has not moved.
                if (auto error = Locate(c.argument, point)) return error;
                headless::PointerMove(point);
                if (c.op == ScriptOp::Up) {
                    headless::PointerUp();
                } else {
                    headless::PointerDown();
                }
                // "down" leaves the pointer held until the script lifts it; "tap" owes a release
                // in the next frame.
                if (c.op == ScriptOp::Tap) {
                    releasePointer_ = true;
                    releasePending_ = true;
                }
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Finds the control and the point to press on it, and writes to point only on success. A name
    // with a slash goes to the scene as a path; a plain name must belong to one object alone,
    // since taking the first of several could press the wrong one.
    std::optional<std::string> Locate(const std::string& name, Vec2& point) {
        Scene* scene = SceneManager::Current();
        if (!scene) return std::string("no scene is loaded");
        GameObject* target = nullptr;
        if (name.find('/') != std::string::npos) {
            target = scene->Find(name);
        } else {
            auto all = scene->FindAll([&](const GameObject& o) { return o.name == name; });
            if (all.size() > 1)
                return fmt::format("{} objects are named '{}' in scene '{}'; use a slash path", all.size(),
                                   name, scene->name());
            if (!all.empty()) target = all.front();
        }
        if (!target) return fmt::format("no control named '{}' in scene '{}'", name, scene->name());
        auto p = headless::ControlPoint(*target);
        if (!p) return fmt::format("'{}' is not a control (it has no place on the canvas)", name);
        // Only a warning: the point is still given and the run goes on.
        if (!headless::Reachable(*target))
            Log::Warning("'{}' is hidden or covered; the press goes to whatever takes it there", name);
        point = *p;
        return std::nullopt;
    }

    // Held by reference: the list must outlive the player and must not change while it plays.
    const std::vector<ScriptCommand>& commands_;
    std::string file_;
    int fps_;
    bool labelsOnly_;
    // Index of the next command to run; it moves on before the command is carried out.
    std::size_t next_ = 0;
    long waitFrames_ = 0;
    bool releasePending_ = false;
    bool releasePointer_ = false;
    std::string releaseKey_;
};

}  // namespace

// Appends to out and stops at the first mistake, so after an error out still holds the commands of
// the lines before it.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out) {
    if (text.size() > kMaxScriptBytes) {
        const auto lines = std::count(text.begin(), text.begin() + std::ptrdiff_t(kMaxScriptBytes), '\n');
        return ScriptError{int(lines) + 1,
                           fmt::format("the script is longer than {} bytes", kMaxScriptBytes)};
    }
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Measured before the comment is cut off, so a long comment counts too.
        if (raw.size() > kMaxScriptLineBytes)
            return ScriptError{line, fmt::format("the line is longer than {} bytes", kMaxScriptLineBytes)};
        if (raw.find('\0') != std::string::npos) return ScriptError{line, "the line holds a NUL byte"};
        // A "#" starts a comment anywhere in the line, so no name or file in a script can contain
        // one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        const std::string body = Trim(raw);
        if (body.empty()) continue;
        const auto space = body.find_first_of(" \t");
        const std::string word = body.substr(0, space);
        // Blanks inside the argument are kept: "tap Start Button" looks for "Start Button".
        const std::string rest = space == std::string::npos ? "" : Trim(body.substr(space));
        const OpInfo* info = nullptr;
        for (const OpInfo& o : kOps)
            if (word == o.name) info = &o;
        if (!info) return ScriptError{line, fmt::format("unknown command '{}'", word)};
        ScriptCommand c{info->op, line, {}, 0, 0};
        switch (info->args) {
            case OpInfo::None:
                if (!rest.empty()) return ScriptError{line, fmt::format("'{}' takes no argument", word)};
                break;
            case OpInfo::Name:
            case OpInfo::File:
                if (rest.empty()) return ScriptError{line, fmt::format("'{}' needs a name", word)};
                c.argument = rest;
                break;
            case OpInfo::Number:
                // A "wait" with nothing after it is refused here too, as ParseNumber takes no
                // empty text.
                if (!ParseNumber(rest, c.x) || c.x < 0)
                    return ScriptError{line,
                                       fmt::format("'{}' needs a number of seconds, got '{}'", word, rest)};
                if (c.x > kMaxWaitSeconds)
                    return ScriptError{line, fmt::format("'{}' waits at most {} seconds, got '{}'", word,
                                                         kMaxWaitSeconds, rest)};
                break;
            case OpInfo::Point: {
                std::istringstream p(rest);
                std::string xs, ys, extra;
                // The third word is read only to be refused: "10 20 30" fills extra, while "10"
                // alone leaves ys empty and fails as a number.
                p >> xs >> ys >> extra;
                if (!ParseNumber(xs, c.x) || !ParseNumber(ys, c.y) || !extra.empty())
                    return ScriptError{line, fmt::format("'pointer' needs two numbers X Y, got '{}'", rest)};
                if (std::abs(c.x) > kMaxPointerCoordinate || std::abs(c.y) > kMaxPointerCoordinate)
                    return ScriptError{line, fmt::format("'pointer' coordinates lie within ±{}, got '{}'",
                                                         kMaxPointerCoordinate, rest)};
                break;
            }
        }
        // Comes last because it needs the argument filled in.
        if (auto why = CheckArgument(c)) return ScriptError{line, *why};
        out.push_back(std::move(c));
    }
    return std::nullopt;
}

// Accepts the names that FrontEndInput::KeyName can give, in the same case: "A" passes, "a" does
// not. A key added there needs its name here before a script can press it.
bool IsScriptKeyName(std::string_view name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char ch : name.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            n = n * 10 + (ch - '0');
        }
        // For "F12" n goes from 1 to 12 and passes. "F13" is out of range, and "F0" and "F01" fail
        // on the leading zero.
        return name[1] != '0' && n >= 1 && n <= 12;
    }
    static constexpr std::string_view named[] = {
        "Space", "Return",    "Escape",     "Tab",      "Backspace", "Left",    "Right",   "Up",
        "Down",  "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt"};
    return std::find(std::begin(named), std::end(named), name) != std::end(named);
}

std::optional<std::string> LoadScript(const std::string& path, std::vector<ScriptCommand>& out) {
    // O_NONBLOCK so that a FIFO cannot hold the open; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fmt::format("--script: cannot read '{}': {}", path, std::strerror(errno));
    struct stat st {};
    // Looks at the open descriptor and not at the path, so the file that is checked is the one
    // that is read.
    if (::fstat(fd, &st) != 0) {
        // Copied before close, which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fmt::format("--script: cannot read '{}': {}", path, why);
    }
    if (auto kind = NotAFileMode(st.st_mode)) {
        ::close(fd);
        return fmt::format("--script: '{}' is {}, not a script", path, *kind);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // One byte more than a script may have, so a longer one is seen and refused.
    std::string text;
    char buffer[8192];
    while (text.size() <= kMaxScriptBytes) {
        // Never asks for more than one byte past the limit. Reaching that byte ends the loop, and
        // ParseScript then refuses the text as too long.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, kMaxScriptBytes + 1 - text.size()));
        // A signal came before any byte was read; the read is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fmt::format("--script: cannot read '{}': {}", path, why);
        }
        if (n == 0) break;
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (auto error = ParseScript(text, out))
        return fmt::format("{}:{}: {}", path, error->line, error->message);
    return std::nullopt;
}

int RunHeadless(const HeadlessOptions& options) {
    std::vector<ScriptCommand> commands;
    // Read before the trace is opened, so a script with a mistake leaves an earlier trace file as
    // it was.
    if (!options.scriptPath.empty()) {
        if (auto error = LoadScript(options.scriptPath, commands)) {
            std::fprintf(stderr, "brindlecote: %s\n", ValidUtf8(*error).c_str());
            return 2;
        }
    }

    TraceSession trace;
    if (!trace.Open(options.tracePath)) return 2;

    // Seeded before the scene loads, so numbers drawn while loading follow from the seed as well.
    Random::Seed(options.seed);
    InstallSystems();
    if (!SceneManager::LoadNow(options.scene)) {
        std::fprintf(stderr, "brindlecote: --scene: no scene named '%s'\n", options.scene.c_str());
        return 2;
    }

    // Game time advances by this step whatever the clock says, so a slow machine plays the same
    // frames. A replay uses its recorded steps instead.
    const float dt = 1.0f / float(options.fps);
    // Without --seconds the run lasts as long as its script (10 s with no script either).
    long limit = options.seconds ? long(std::llround(*options.seconds * options.fps))
                                 : (commands.empty() ? 10L * options.fps : -1L);
    // The loop indexes the recorded frames, so the limit may not pass their count: with 500
    // recorded, a request for 600 is cut to 500.
    if (options.replay) {
        const long frames = long(options.replay->frames.size());
        limit = options.seconds ? std::min(limit, frames) : frames;
    }
    ScriptPlayer script(commands, options.scriptPath, options.fps, options.labelsOnlyScreenshots);
    int status = 0;
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        // Only a run without a limit ends with its script; with --seconds it goes on to the last
        // frame asked for.
        if (limit < 0 && script.done()) break;
        // The error stops the run before this frame is played.
        if (auto error = script.BeforeFrame()) {
            std::fprintf(stderr, "brindlecote: %s\n", ValidUtf8(*error).c_str());
            if (Trace::enabled()) Trace::Emit("error", {{"message", *error}});
            status = 2;
            break;
        }
        if (options.replay) options.replay->FeedFrame(std::size_t(frame));
        if (options.beforeFrame) options.beforeFrame();
        Engine::Frame(options.replay ? options.replay->frames[std::size_t(frame)].delta : dt);
        // Asked after the frame, so the frame that ends the run is played in full, and the status
        // stays 0.
        if (options.stopAfterFrame && options.stopAfterFrame()) break;
        if (Application::quitRequested()) break;  // the Quit button ends the run as it closes a window
    }
    // Gets the status of the run itself. A failed Close can still turn 0 into 1 for the caller,
    // but a 2 is kept.
    trace.End(status);
    SceneManager::UnloadCurrent();
    if (!trace.Close()) {
        std::fprintf(stderr, "brindlecote: --trace: cannot write '%s': the trace is incomplete\n",
                     ValidUtf8(options.tracePath).c_str());
        if (status == 0) status = 1;
    }
    // A run cut short by --seconds or by the replay's length leaves the rest of its script unplayed:
    // said, so that a screenshot asked for and not taken does not pass unseen (the trace is closed, so
    // it stays as it was).
    if (const ScriptCommand* rest = script.notReached(); rest && status == 0)
        Log::Warning("The run ended before its script did: {}:{} and the lines after it were not played",
                     ValidUtf8(options.scriptPath), rest->line);
    return status;
}

}  // namespace engine
