#pragma once
// The game's log: info and warning lines go to stderr and to every listener (the headless trace
// listens); debug lines (where files were found, what was loaded) go only to stderr, and only with
// --verbose, so a trace is the same whatever the verbosity. --quiet leaves warnings alone on stderr.
// One format on stderr: "[level] message". Formatting uses fmt: Log::Warning("No file at {}", path).
// Every line is made valid UTF-8 first (bad bytes become U+FFFD). After HoldForListener, lines
// written while no listener is set (the last 64) are kept and handed to the next listener, so the
// warnings of the program's start (settings, analytics) reach a trace that opens later.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning };
// What reaches stderr: Quiet, warnings; Normal, info and warnings; Verbose, every line.
enum class LogVerbosity { Quiet, Normal, Verbose };

class Log {
  public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (Verbose()) Debug(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }

    // Whether lines are also printed to stderr (the headless runner turns this off by default; with
    // Verbose every line is printed all the same).
    static void SetEcho(bool echo);
    static void SetVerbosity(LogVerbosity verbosity);
    static bool Verbose();
    // One listener at a time; pass nullptr to remove it.
    static void SetListener(std::function<void(LogLevel, std::string_view)> listener);
    // From now until the next listener is set, keep the lines for it (program start).
    static void HoldForListener();
};

const char* ToString(LogLevel level);

}  // namespace engine
