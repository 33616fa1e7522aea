// Fuzzes the replay reader, which reads files players send each other: any bytes are read or refused
// with one line, never a crash. Each input is read as it is, and again with a correct end line added,
// so that the checksum does not keep the fuzzer away from what is read after it (the flags' check).
// What is accepted is well formed: flags a replay may carry, frames within their bounds.
#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app/Replay.h"

namespace {

void Check(std::string_view text) {
    engine::Replay replay;
    if (const auto error = engine::ParseReplay(text, replay)) {
        if (error->empty() || error->find('\n') != std::string::npos) std::abort();
        return;
    }
    if (engine::CheckReplayFlags(replay.flags)) std::abort();
    if (replay.frames.size() > engine::Replay::kMaxFrames) std::abort();
    for (const auto& frame : replay.frames) {
        if (!(frame.delta >= 0 && frame.delta <= 1)) std::abort();
        for (const auto& feed : frame.feeds)
            if (!std::isfinite(feed.x) || !std::isfinite(feed.y)) std::abort();
    }
}

// The end line a recorder would have written after these lines: their frame count and checksum.
std::string WithEndLine(std::string text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    std::uint64_t hash = 14695981039346656037ull;
    long frames = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
        if (text[i] != '\n') continue;
        if (text.compare(start, 2, "f ") == 0) ++frames;
        start = i + 1;
    }
    return text + fmt::format("end {} {:x}\n", frames, hash);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(text);
    Check(WithEndLine(text));
    return 0;
}
