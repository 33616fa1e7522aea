// libFuzzer target: the WAV parser must turn any bytes into a clip or an error, never a crash,
// and a clip it returns must be self-consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/AudioLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = engine::audio::ParseWav({data, size}, "fuzz.wav");
    if (clip) {
        const auto& c = *clip.value;
        if (c.channels() < 1 || c.channels() > 2 || c.sampleRate() <= 0) std::abort();
        if (c.samples().size() != c.frames() * std::size_t(c.channels())) std::abort();
        for (float s : c.samples())
            if (!(s >= -1.0f && s <= 1.0f)) std::abort();
    } else if (clip.error.empty()) {
        std::abort();
    }
    return 0;
}
