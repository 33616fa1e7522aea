// libFuzzer target: our Ogg Vorbis wrapper around the system decoder turns any bytes into a clip or
// an error; a clip it returns is mono or stereo with whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    return 0;
}
