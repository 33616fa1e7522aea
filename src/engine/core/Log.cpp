#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
bool echo = true;
std::function<void(LogLevel, std::string_view)>& Listener() {
    static std::function<void(LogLevel, std::string_view)> listener;
    return listener;
}
}  // namespace

const char* ToString(LogLevel level) { return level == LogLevel::Info ? "info" : "warning"; }

void Log::Write(LogLevel level, std::string_view message) {
    if (echo) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(message.size()), message.data());
    if (auto& l = Listener()) l(level, message);
}

void Log::SetEcho(bool e) { echo = e; }
void Log::SetListener(std::function<void(LogLevel, std::string_view)> listener) {
    Listener() = std::move(listener);
}

}  // namespace engine
