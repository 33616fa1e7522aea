#include <fmt/format.h>

#include <vector>

#include "engine/audio/AudioLoaders.h"

namespace engine::audio {
namespace {

std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::string Id(const std::uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7f) ? char(p[i]) : '?';
    return s;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;

}  // namespace

Loaded<const AudioClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    auto fail = [&](std::string what) { return Result::Fail(name + ": " + what); };

    if (bytes.size() < 12 || Id(bytes.data()) != "RIFF" || Id(bytes.data() + 8) != "WAVE")
        return fail("not a RIFF/WAVE file");

    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;

    // Walk the chunks. The RIFF size field is often wrong in the wild, so the file's size is what counts.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + at;
        const std::uint32_t size = U32(head + 4);
        const std::size_t remaining = bytes.size() - at - 8;
        if (size > remaining)
            return fail(
                fmt::format("chunk '{}' declares {} bytes but only {} remain", Id(head), size, remaining));
        if (Id(head) == "fmt " && !fmt) {
            fmt = head + 8;
            fmtSize = size;
        } else if (Id(head) == "data" && !data) {
            data = head + 8;
            dataSize = size;
        }
        at += 8 + std::size_t(size) + (size & 1u);  // chunks are padded to an even size
    }
    if (!fmt) return fail("no 'fmt ' chunk");
    if (fmtSize < 16) return fail(fmt::format("'fmt ' chunk is {} bytes, expected at least 16", fmtSize));
    if (!data) return fail("no 'data' chunk");

    std::uint16_t format = U16(fmt);
    const std::uint16_t channels = U16(fmt + 2);
    const std::uint32_t sampleRate = U32(fmt + 4);
    const std::uint16_t blockAlign = U16(fmt + 12);
    const std::uint16_t bits = U16(fmt + 14);
    if (format == kFormatExtensible) {
        // The sub-format GUID's first two bytes are the real format tag.
        if (fmtSize < 40) return fail("extensible 'fmt ' chunk is too short");
        format = U16(fmt + 24);
    }
    if (format != kFormatPcm) return fail(fmt::format("unsupported format {} (only PCM is read)", format));
    if (channels != 1 && channels != 2)
        return fail(fmt::format("{} channels (only mono and stereo are read)", channels));
    if (bits != 8 && bits != 16)
        return fail(fmt::format("{}-bit samples (only 8 and 16 bit are read)", bits));
    if (sampleRate == 0 || sampleRate > kMaxSampleRate)
        return fail(fmt::format("sample rate {} Hz is out of range", sampleRate));
    if (blockAlign != channels * (bits / 8))
        return fail(
            fmt::format("block align {} does not match {} channels of {} bits", blockAlign, channels, bits));

    // A partial frame at the end (a truncated write) is dropped.
    const std::size_t count = std::size_t(dataSize / blockAlign) * channels;
    std::vector<float> samples(count);
    if (bits == 8) {
        for (std::size_t i = 0; i < count; ++i) samples[i] = (float(data[i]) - 128.0f) / 128.0f;
    } else {
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = float(std::int16_t(U16(data + 2 * i))) / 32768.0f;
    }
    return {AudioClip::FromSamples(name, channels, int(sampleRate), std::move(samples)), {}};
}

}  // namespace engine::audio
