// libFuzzer target: our Ogg Vorbis wrapper around the system decoder turns any bytes into a clip or
// an error; a clip it returns is mono or stereo with whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clip = engine::audio::DecodeOgg({data, size}, "fuzz.ogg");
    if (clip) {
        const auto& c = *clip.value;
        if (c.channels() < 1 || c.channels() > 2 || c.sampleRate() <= 0) std::abort();
        if (c.samples().size() != c.frames() * std::size_t(c.channels())) std::abort();
    } else if (clip.error.empty()) {
        std::abort();
    }
    // Streamed, as the game loads it: reads at the start, in the middle and at the end stay in bounds.
    auto streamed = engine::audio::StreamOgg(std::vector<std::uint8_t>(data, data + size), "fuzz.ogg");
    if (streamed) {
        const auto& c = *streamed.value;
        if (c.channels() < 1 || c.channels() > 2 || c.sampleRate() <= 0 || c.frames() == 0) std::abort();
        std::vector<float> block(256 * std::size_t(c.channels()));
        for (std::size_t at : {std::size_t(0), c.frames() / 2, c.frames() - 1})
            if (c.Read(at, 256, block.data()) > 256) std::abort();
    } else if (streamed.error.empty()) {
        std::abort();
    }
    return 0;
}
