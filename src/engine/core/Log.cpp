/*
 * Info and warning lines pass through Write, which makes them valid UTF-8, echoes them to stderr
 * if the settings allow, then hands them to the listener or, while holding, queues them. Debug
 * lines branch off before that and can only be echoed. SetListener ends the holding and replays
 * the queue in the order written.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

#include "engine/core/Utf8.h"

namespace engine {
namespace {
bool echo = true;
LogVerbosity verbosity = LogVerbosity::Normal;
bool holding = false;
// Built on first use, so a line logged during another file's static initialisation finds it ready.
std::function<void(LogLevel, std::string_view)>& Listener() {
    static std::function<void(LogLevel, std::string_view)> listener;
    return listener;
}
// Bounded: a window run never sets a listener.
constexpr std::size_t kMaxHeldLines = 64;
std::deque<std::pair<LogLevel, std::string>>& Held() {
    static std::deque<std::pair<LogLevel, std::string>> held;
    return held;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
    }
    return "?";
}

namespace {
bool Echoed(LogLevel level) {
    switch (verbosity) {
        case LogVerbosity::Quiet:
            return echo && level == LogLevel::Warning;
        case LogVerbosity::Normal:
            return echo && level != LogLevel::Debug;
        case LogVerbosity::Verbose:
            return true;
    }
    return echo;
}
void Echo(LogLevel level, const std::string& message) {
    if (Echoed(level))
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(message.size()), message.data());
}
}  // namespace

void Log::Debug(std::string_view raw) {
    // Tested before the text is cleaned, so a debug line that won't be shown costs no copy.
    if (verbosity == LogVerbosity::Verbose) Echo(LogLevel::Debug, ValidUtf8(raw));
}

void Log::SetVerbosity(LogVerbosity v) {
    verbosity = v;
}
bool Log::Verbose() {
    return verbosity == LogVerbosity::Verbose;
}

void Log::Write(LogLevel level, std::string_view raw) {
    if (level == LogLevel::Debug) return Debug(raw);
    const std::string message = ValidUtf8(raw);
    Echo(level, message);
    // Echo settings don't matter here: under Quiet an info line is not printed but still reaches
    // the listener.
    if (auto& l = Listener()) {
        l(level, message);
    } else if (holding) {
        auto& held = Held();
        // The 65th held line pushes out the first.
        if (held.size() == kMaxHeldLines) held.pop_front();
        held.emplace_back(level, message);
    }
}

void Log::SetEcho(bool e) {
    echo = e;
}

void Log::HoldForListener() {
    holding = true;
}

void Log::SetListener(std::function<void(LogLevel, std::string_view)> listener) {
    Listener() = std::move(listener);
    // Removing the listener leaves any holding in force.
    if (!Listener()) return;
    holding = false;
    // Moved to a local first, so nothing the listener calls can change the list being walked; the
    // clear gives the moved-from deque a known state.
    auto held = std::move(Held());
    Held().clear();
    for (const auto& [level, message] : held) Listener()(level, message);
}

}  // namespace engine
