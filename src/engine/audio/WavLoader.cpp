/*
 * Turns the bytes of a PCM WAV file into an AudioClip, decoded whole by ParseWav or on demand by
 * StreamWav. Both first run ReadLayout, which walks the chunks, checks the header and fills a
 * Layout; a fault becomes a failed result prefixed with the clip's name. Samples then come from
 * Decode, which checks no bounds and relies on the offset and frame count that ReadLayout kept
 * inside the file.
 */
#include <fmt/format.h>

#include <vector>

#include "engine/audio/AudioLoaders.h"

namespace engine::audio {
namespace {

std::uint16_t U16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift: as a promoted int, p[3] << 24 would run into the sign bit
// from 0x80 up.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
// Unprintable bytes become '?', so a damaged id can still be shown in an error message.
std::string Id(const std::uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7f) ? char(p[i]) : '?';
    return s;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// What the header says of the samples, once it has been checked.
struct Layout {
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int bits = 0;
    std::size_t offset = 0;  // of the first sample in the file
    std::size_t frames = 0;
};

// i counts single samples across the interleaved channels, not frames. 8-bit samples are unsigned
// around 128 (0 gives -1, 128 gives 0), 16-bit ones signed (0x8000 gives -1), so the result stays
// below 1.
float Decode(const std::uint8_t* data, int bits, std::size_t i) {
    return bits == 8 ? (float(data[i]) - 128.0f) / 128.0f : float(std::int16_t(U16(data + 2 * i))) / 32768.0f;
}

// PCM straight from the file's bytes: nothing to decode ahead, any frame at once.
class WavStream final : public ClipStream {
  public:
    WavStream(std::vector<std::uint8_t> bytes, Layout layout) : bytes_(std::move(bytes)), layout_(layout) {}
    // The range must lie within the layout's frames, as it is not clamped here, and out needs room
    // for count * channels floats. In stereo, 4 frames from frame 10 are samples 20 to 27.
    std::size_t Read(std::size_t first, std::size_t count, float* out) override {
        const std::uint8_t* data = bytes_.data() + layout_.offset;
        const auto ch = std::size_t(layout_.channels);
        for (std::size_t i = first * ch, end = (first + count) * ch; i < end; ++i)
            *out++ = Decode(data, layout_.bits, i);
        return count;
    }

  private:
    std::vector<std::uint8_t> bytes_;
    Layout layout_;
};

// Empty when the header is sound (and layout is filled in), else what is wrong.
std::string ReadLayout(std::span<const std::uint8_t> bytes, Layout& layout) {
    auto fail = [](std::string what) { return what; };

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
        // Cannot wrap below zero, since the loop condition leaves room for the 8-byte chunk head.
        const std::size_t remaining = bytes.size() - at - 8;
        if (size > remaining)
            return fail(
                fmt::format("chunk '{}' declares {} bytes but only {} remain", Id(head), size, remaining));
        // The first chunk of each kind counts; later duplicates are stepped over like unknown
        // chunks.
        if (Id(head) == "fmt " && !fmt) {
            fmt = head + 8;
            fmtSize = size;
        } else if (Id(head) == "data" && !data) {
            data = head + 8;
            dataSize = size;
        }
        // A 5-byte chunk at 12 puts the next one at 26. If the file ends without the last pad
        // byte, at lands one past the end and the loop just stops.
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
    // Checked after channels and bits, this leaves a block align of 1, 2 or 4, so the division
    // below never meets a zero. With 4, a data size of 10 gives 2 frames and drops 2 bytes.
    if (blockAlign != channels * (bits / 8))
        return fail(
            fmt::format("block align {} does not match {} channels of {} bits", blockAlign, channels, bits));

    // A partial frame at the end (a truncated write) is dropped.
    layout = {channels, sampleRate, bits, std::size_t(data - bytes.data()),
              std::size_t(dataSize / blockAlign)};
    return {};
}

}  // namespace

Loaded<const AudioClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    Layout layout;
    if (std::string fault = ReadLayout(bytes, layout); !fault.empty())
        return Result::Fail(name + ": " + fault);
    const std::size_t count = layout.frames * std::size_t(layout.channels);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = Decode(bytes.data() + layout.offset, layout.bits, i);
    return {AudioClip::FromSamples(name, layout.channels, int(layout.sampleRate), std::move(samples)), {}};
}

// The layout holds an offset rather than a pointer, so it stays right once the bytes have moved
// into the stream.
Loaded<const AudioClip> StreamWav(std::vector<std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    Layout layout;
    if (std::string fault = ReadLayout(bytes, layout); !fault.empty())
        return Result::Fail(name + ": " + fault);
    const int channels = layout.channels, rate = int(layout.sampleRate);
    const std::size_t frames = layout.frames;
    return {AudioClip::Streamed(name, channels, rate, frames,
                                std::make_unique<WavStream>(std::move(bytes), layout)),
            {}};
}

}  // namespace engine::audio
