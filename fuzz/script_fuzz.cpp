// Fuzzes the headless runner's script parser, which reads files people and tools write: any bytes
// parse or give one error with a line number, never a crash, and the commands it returns are well
// formed (lines in order and within the text, finite non-negative waits, finite pointer positions,
// names and files that stay on their line).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const long lines = std::count(text.begin(), text.end(), '\n') + 1;
    std::vector<engine::ScriptCommand> commands;
    if (const auto error = engine::ParseScript(text, commands)) {
        if (error->line < 1 || error->line > lines || error->message.empty()) std::abort();
        return 0;
    }
    int previous = 0;
    for (const engine::ScriptCommand& c : commands) {
        if (c.line <= previous || c.line > lines) std::abort();
        previous = c.line;
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
        if (c.op == engine::ScriptOp::Wait && c.x < 0) std::abort();
        if (c.argument.find('\n') != std::string::npos) std::abort();
    }
    return 0;
}
