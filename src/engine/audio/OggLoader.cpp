// The only translation unit that compiles stb_vorbis (it is a header with its implementation inside).
#include <stb/stb_vorbis.h>

#include <climits>
#include <vector>

#include "engine/audio/AudioLoaders.h"

namespace engine::audio {
namespace {
constexpr std::size_t kArenaStart = 256 * 1024;
constexpr std::size_t kArenaMax = 32 * 1024 * 1024;
}  // namespace

Loaded<const AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    if (bytes.size() > std::size_t(INT_MAX)) return Result::Fail(name + ": file too large");
    // The decoder works in a buffer of ours rather than the heap: it then cannot leak on a broken
    // file (its heap path does, on some setup errors), and a file cannot make it take more than the cap.
    std::vector<char> arena;
    int error = 0;
    stb_vorbis* vorbis = nullptr;
    for (std::size_t size = kArenaStart; size <= kArenaMax; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
        vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, &alloc);
        if (vorbis || error != VORBIS_outofmem) break;
    }
    if (!vorbis)
        return Result::Fail(name + ": not a readable Ogg Vorbis file (decoder error " +
                            std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate == 0) {
        stb_vorbis_close(vorbis);
        return Result::Fail(name + ": Ogg Vorbis stream without channels or sample rate");
    }
    const int channels = info.channels >= 2 ? 2 : 1;
    // A small file can describe hours of silence; a clip longer than this is not one of ours.
    const std::size_t maxSamples = std::size_t(kMaxClipSeconds) * info.sample_rate * std::size_t(channels);
    std::vector<float> samples;
    std::vector<float> block(4096 * std::size_t(channels));
    while (true) {
        const int got =
            stb_vorbis_get_samples_float_interleaved(vorbis, channels, block.data(), int(block.size()));
        if (got <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + std::ptrdiff_t(got) * channels);
        if (samples.size() > maxSamples) {
            stb_vorbis_close(vorbis);
            return Result::Fail(name + ": longer than " + std::to_string(kMaxClipSeconds) + " seconds");
        }
    }
    stb_vorbis_close(vorbis);
    if (samples.empty()) return Result::Fail(name + ": Ogg Vorbis stream has no samples");
    return {AudioClip::FromSamples(name, channels, int(info.sample_rate), std::move(samples)), {}};
}

}  // namespace engine::audio
