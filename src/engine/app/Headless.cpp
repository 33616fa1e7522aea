#include "engine/app/Headless.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/HeadlessInput.h"
#include "engine/app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

struct OpInfo {
    const char* name;
    ScriptOp op;
    enum { None, Name, Number, Point, File } args;
};
constexpr OpInfo kOps[] = {
    {"wait", ScriptOp::Wait, OpInfo::Number},      {"tap", ScriptOp::Tap, OpInfo::Name},
    {"down", ScriptOp::Down, OpInfo::Name},        {"up", ScriptOp::Up, OpInfo::Name},
    {"pointer", ScriptOp::Pointer, OpInfo::Point}, {"press", ScriptOp::Press, OpInfo::None},
    {"release", ScriptOp::Release, OpInfo::None},  {"key", ScriptOp::Key, OpInfo::Name},
    {"keydown", ScriptOp::KeyDown, OpInfo::Name},  {"keyup", ScriptOp::KeyUp, OpInfo::Name},
    {"screenshot", ScriptOp::Screenshot, OpInfo::File},
};

bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The script's own view of the run: where it is, what it waits for, and the one-frame presses it owes.
class ScriptPlayer {
public:
    ScriptPlayer(const std::vector<ScriptCommand>& commands, std::string file, int fps)
        : commands_(commands), file_(std::move(file)), fps_(fps) {}

    bool done() const { return next_ >= commands_.size() && waitFrames_ == 0 && !releasePending_; }

    // Runs the commands due before the coming frame. Returns an error to stop the run.
    std::optional<std::string> BeforeFrame() {
        if (releasePending_) {
            if (releasePointer_) headless::PointerUp();
            if (!releaseKey_.empty()) headless::KeyUp(releaseKey_);
            releasePointer_ = false;
            releaseKey_.clear();
            releasePending_ = false;
        }
        if (waitFrames_ > 0) {
            --waitFrames_;
            return std::nullopt;
        }
        while (next_ < commands_.size() && waitFrames_ == 0 && !releasePending_) {
            const ScriptCommand& c = commands_[next_++];
            if (auto error = Execute(c)) return fmt::format("{}:{}: {}", file_, c.line, *error);
        }
        if (waitFrames_ > 0) --waitFrames_;
        return std::nullopt;
    }

private:
    std::optional<std::string> Execute(const ScriptCommand& c) {
        if (Trace::enabled()) {
            nlohmann::ordered_json fields{{"line", c.line}, {"command", kOps[int(c.op)].name}};
            if (!c.argument.empty()) fields["target"] = c.argument;
            if (c.op == ScriptOp::Pointer) fields["x"] = c.x, fields["y"] = c.y;
            Trace::Emit("input", fields);
        }
        switch (c.op) {
            case ScriptOp::Wait:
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
                headless::Screenshot(c.argument);
                return std::nullopt;
            case ScriptOp::Tap:
            case ScriptOp::Down:
            case ScriptOp::Up: {
                Vec2 point;
                if (auto error = Locate(c.argument, point)) return error;
                headless::PointerMove(point);
                if (c.op == ScriptOp::Up) {
                    headless::PointerUp();
                } else {
                    headless::PointerDown();
                }
                if (c.op == ScriptOp::Tap) {
                    releasePointer_ = true;
                    releasePending_ = true;
                }
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> Locate(const std::string& name, Vec2& point) {
        Scene* scene = SceneManager::Current();
        if (!scene) return std::string("no scene is loaded");
        GameObject* target = nullptr;
        if (name.find('/') != std::string::npos) {
            target = scene->Find(name);
        } else {
            auto all = scene->FindAll([&](const GameObject& o) { return o.name == name; });
            if (all.size() > 1)
                return fmt::format("{} objects are named '{}' in scene '{}'; use a slash path", all.size(), name,
                                   scene->name());
            if (!all.empty()) target = all.front();
        }
        if (!target) return fmt::format("no control named '{}' in scene '{}'", name, scene->name());
        auto p = headless::ControlPoint(*target);
        if (!p) return fmt::format("'{}' is not a control (it has no place on the canvas)", name);
        if (!headless::Reachable(*target))
            Log::Warning("'{}' is hidden or covered; the press goes to whatever takes it there", name);
        point = *p;
        return std::nullopt;
    }

    const std::vector<ScriptCommand>& commands_;
    std::string file_;
    int fps_;
    std::size_t next_ = 0;
    long waitFrames_ = 0;
    bool releasePending_ = false;
    bool releasePointer_ = false;
    std::string releaseKey_;
};

}  // namespace

std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        const std::string body = Trim(raw);
        if (body.empty()) continue;
        const auto space = body.find_first_of(" \t");
        const std::string word = body.substr(0, space);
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
                if (!ParseNumber(rest, c.x) || c.x < 0)
                    return ScriptError{line, fmt::format("'{}' needs a number of seconds, got '{}'", word, rest)};
                break;
            case OpInfo::Point: {
                std::istringstream p(rest);
                std::string xs, ys, extra;
                p >> xs >> ys >> extra;
                if (!ParseNumber(xs, c.x) || !ParseNumber(ys, c.y) || !extra.empty())
                    return ScriptError{line, fmt::format("'pointer' needs two numbers X Y, got '{}'", rest)};
                break;
            }
        }
        out.push_back(std::move(c));
    }
    return std::nullopt;
}

int RunHeadless(const HeadlessOptions& options) {
    std::vector<ScriptCommand> commands;
    if (!options.scriptPath.empty()) {
        std::ifstream in(options.scriptPath);
        if (!in) {
            std::fprintf(stderr, "brindlecote: --script: cannot read '%s'\n", options.scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (auto error = ParseScript(text.str(), commands)) {
            std::fprintf(stderr, "brindlecote: %s:%d: %s\n", options.scriptPath.c_str(), error->line,
                         error->message.c_str());
            return 2;
        }
    }

    std::ofstream traceFile;
    if (options.tracePath == "-") {
        Trace::Open(&std::cout);
    } else if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath, std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "brindlecote: --trace: cannot write '%s'\n", options.tracePath.c_str());
            return 2;
        }
        Trace::Open(&traceFile);
    }
    // The trace carries the log; stderr keeps only warnings when the trace is on standard output.
    Log::SetEcho(options.tracePath != "-");
    Log::SetListener([](LogLevel level, std::string_view message) {
        if (Trace::enabled()) Trace::Emit("log", {{"level", ToString(level)}, {"message", message}});
    });

    Random::Seed(options.seed);
    InstallSystems();
    if (!SceneManager::LoadNow(options.scene)) {
        std::fprintf(stderr, "brindlecote: --scene: no scene named '%s'\n", options.scene.c_str());
        Trace::Open(nullptr);
        return 2;
    }

    const float dt = 1.0f / float(options.fps);
    // Without --seconds the run lasts as long as its script (10 s with no script either).
    const long limit = options.seconds ? long(std::llround(*options.seconds * options.fps))
                                       : (commands.empty() ? 10L * options.fps : -1L);
    ScriptPlayer script(commands, options.scriptPath, options.fps);
    int status = 0;
    for (long frame = 0; limit < 0 || frame < limit; ++frame) {
        if (limit < 0 && script.done()) break;
        if (auto error = script.BeforeFrame()) {
            std::fprintf(stderr, "brindlecote: %s\n", error->c_str());
            if (Trace::enabled()) Trace::Emit("error", {{"message", *error}});
            status = 2;
            break;
        }
        if (options.beforeFrame) options.beforeFrame();
        Engine::Frame(dt);
        if (Application::quitRequested()) break;  // the Quit button ends the run as it closes a window
    }
    if (Trace::enabled()) Trace::Emit("end", {{"status", status}});
    SceneManager::UnloadCurrent();
    Log::SetListener(nullptr);
    std::cout.flush();
    Trace::Open(nullptr);
    return status;
}

}  // namespace engine
