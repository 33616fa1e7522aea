#pragma once
// The game's log: two levels, info and warning. Lines go to stderr and to every listener (the
// headless trace listens). Formatting uses fmt: Log::Warning("No file at {}", path).
// Every line is made valid UTF-8 first (bad bytes become U+FFFD). After HoldForListener, lines
// written while no listener is set (the last 64) are kept and handed to the next listener, so the
// warnings of the program's start (settings, analytics) reach a trace that opens later.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }

    // Whether lines are also printed to stderr (the headless runner turns this off by default).
    static void SetEcho(bool echo);
    // One listener at a time; pass nullptr to remove it.
    static void SetListener(std::function<void(LogLevel, std::string_view)> listener);
    // From now until the next listener is set, keep the lines for it (program start).
    static void HoldForListener();
};

const char* ToString(LogLevel level);

}  // namespace engine
