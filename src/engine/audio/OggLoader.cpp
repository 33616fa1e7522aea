// The only translation unit that compiles stb_vorbis (it is a header with its implementation inside).
#include <stb/stb_vorbis.h>

#include <climits>
#include <cstring>
#include <vector>

#include "engine/audio/AudioLoaders.h"

namespace engine::audio {
namespace {
constexpr std::size_t kArenaStart = 256 * 1024;
constexpr std::size_t kArenaMax = 32 * 1024 * 1024;

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// The decoder trusts the lengths in the comment header (the second packet) and writes out of bounds
// when one is negative or runs past the packet. So that packet is assembled here the way the decoder
// reads it (from the second page on, continuation pages flagged as such) and every length in it is
// checked against what is really there. Empty when sound, else what is wrong.
std::string CheckCommentHeader(std::span<const std::uint8_t> b) {
    std::size_t at = 0;
    std::vector<std::uint8_t> packet;
    bool complete = false;
    for (int page = 0; !complete; ++page) {
        if (at + 27 > b.size() || std::memcmp(b.data() + at, "OggS", 4) != 0 || b[at + 4] != 0)
            return "truncated or malformed Ogg page in the headers";
        const std::uint8_t flags = b[at + 5];
        const std::size_t segments = b[at + 26];
        if (segments == 0 || at + 27 + segments > b.size()) return "malformed Ogg page in the headers";
        std::size_t data = at + 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t len = b[at + 27 + i];
            if (data + len > b.size()) return "truncated Ogg page in the headers";
            if (page > 0 && !complete) {
                if (page > 1 && i == 0 && !(flags & 1)) return "the comment header is cut short";
                packet.insert(packet.end(), b.begin() + std::ptrdiff_t(data),
                              b.begin() + std::ptrdiff_t(data + len));
                if (len < 255) complete = true;
            }
            data += len;
        }
        at = data;
    }
    // 0x03 "vorbis", vendor length and vendor, comment count, each comment's length and text.
    std::size_t p = 7;
    auto take = [&](std::size_t n) {
        if (n > packet.size() - p) return false;
        p += n;
        return true;
    };
    if (packet.size() < 7 || !take(4)) return "the comment header is cut short";
    if (!take(U32(&packet[p - 4]))) return "the comment header's vendor runs past its end";
    if (!take(4)) return "the comment header is cut short";
    const std::uint32_t count = U32(&packet[p - 4]);
    if (count > (packet.size() - p) / 4) return "the comment header claims more comments than it holds";
    for (std::uint32_t i = 0; i < count; ++i)
        if (!take(4) || !take(U32(&packet[p - 4]))) return "a comment runs past the comment header's end";
    return {};
}
}  // namespace

namespace {
// Opens the decoder in an arena of ours (see DecodeOgg); null with the error set when it cannot.
stb_vorbis* Open(std::span<const std::uint8_t> bytes, std::vector<char>& arena, int& error) {
    stb_vorbis* vorbis = nullptr;
    for (std::size_t size = kArenaStart; size <= kArenaMax; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), int(arena.size())};
        vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, &alloc);
        if (vorbis || error != VORBIS_outofmem) break;
    }
    return vorbis;
}

// What the pages themselves say, without setting the decoder up (its codebooks are most of the cost of
// opening a file): the identification header's channels and rate, and the length as the granule
// position of the last page (the stream's end page, or the last whole page), as the decoder reckons it.
// As the WAV reader's bound: a header's rate of 2^31 or more would turn negative as the clip's int rate.
constexpr unsigned kMaxOggSampleRate = 384000;

struct Shape {
    int channels = 0;
    unsigned rate = 0;
    std::uint64_t frames = 0;
};
std::string ReadShape(std::span<const std::uint8_t> b, Shape& shape) {
    if (b.size() < 27 + 1 + 30 || std::memcmp(b.data(), "OggS", 4) != 0) return "not an Ogg file";
    const std::size_t first = 27 + std::size_t(b[26]);
    if (first + 30 > b.size() || b[first] != 1 || std::memcmp(b.data() + first + 1, "vorbis", 6) != 0)
        return "no Vorbis identification header";
    shape.channels = b[first + 11];
    shape.rate = U32(&b[first + 12]);
    std::uint64_t last = ~std::uint64_t(0);
    for (std::size_t at = 0; at + 27 <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0;) {
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) size += b[at + 27 + i];
        if (at + size > b.size()) break;  // a page cut short is not counted
        std::uint64_t granule = 0;
        for (int i = 7; i >= 0; --i) granule = granule << 8 | b[at + 6 + std::size_t(i)];
        last = granule;
        if (b[at + 5] & 4) break;  // the stream's end
        at += size;
    }
    if (last == ~std::uint64_t(0)) return "no Ogg page with a position";
    shape.frames = last;
    return {};
}

// Sets the decoder up when the mixer first reads (a headless run never does), then decodes on demand,
// seeking (exactly, to the sample) only when a read does not follow the last one. A file whose setup
// fails then reads as silence.
class OggStream final : public ClipStream {
  public:
    OggStream(std::vector<std::uint8_t> bytes, int channels) : bytes_(std::move(bytes)), channels_(channels) {}
    ~OggStream() override {
        if (vorbis_) stb_vorbis_close(vorbis_);
    }
    std::size_t Read(std::size_t first, std::size_t count, float* out) override {
        if (!vorbis_) {
            int error = 0;
            if (failed_ || !(vorbis_ = Open(bytes_, arena_, error))) {
                failed_ = true;
                return 0;
            }
        }
        if (first != at_) {
            if (!stb_vorbis_seek(vorbis_, unsigned(first))) return 0;
            at_ = first;
        }
        std::size_t got = 0;
        while (got < count) {
            const int n = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, out + got * std::size_t(channels_),
                                                                  int((count - got) * std::size_t(channels_)));
            if (n <= 0) break;
            got += std::size_t(n);
        }
        at_ += got;
        return got;
    }

  private:
    std::vector<std::uint8_t> bytes_;  // the decoder reads the file in place
    std::vector<char> arena_;          // and works in this
    stb_vorbis* vorbis_ = nullptr;
    bool failed_ = false;
    int channels_;
    std::size_t at_ = 0;  // the next frame the decoder gives
};
}  // namespace

Loaded<const AudioClip> StreamOgg(std::vector<std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    if (bytes.size() > std::size_t(INT_MAX)) return Result::Fail(name + ": file too large");
    if (std::string fault = CheckCommentHeader(bytes); !fault.empty()) return Result::Fail(name + ": " + fault);
    Shape shape;
    if (std::string fault = ReadShape(bytes, shape); !fault.empty()) return Result::Fail(name + ": " + fault);
    std::string fault;
    if (shape.channels < 1 || shape.rate == 0) fault = "Ogg Vorbis stream without channels or sample rate";
    else if (shape.rate > kMaxOggSampleRate) fault = "sample rate " + std::to_string(shape.rate) + " Hz is out of range";
    else if (shape.frames == 0) fault = "Ogg Vorbis stream has no samples";
    else if (shape.frames > std::uint64_t(kMaxClipSeconds) * shape.rate)
        fault = "longer than " + std::to_string(kMaxClipSeconds) + " seconds";
    if (!fault.empty()) return Result::Fail(name + ": " + fault);
    const int channels = shape.channels >= 2 ? 2 : 1;
    auto stream = std::make_unique<OggStream>(std::move(bytes), channels);
    return {AudioClip::Streamed(name, channels, int(shape.rate), std::size_t(shape.frames), std::move(stream)), {}};
}

Loaded<const AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    if (bytes.size() > std::size_t(INT_MAX)) return Result::Fail(name + ": file too large");
    // The decoder works in a buffer of ours rather than the heap: it then cannot leak on a broken
    // file (its heap path does, on some setup errors), and a file cannot make it take more than the cap.
    if (std::string fault = CheckCommentHeader(bytes); !fault.empty())
        return Result::Fail(name + ": " + fault);
    std::vector<char> arena;
    int error = 0;
    stb_vorbis* vorbis = Open(bytes, arena, error);
    if (!vorbis)
        return Result::Fail(name + ": not a readable Ogg Vorbis file (decoder error " +
                            std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate == 0) {
        stb_vorbis_close(vorbis);
        return Result::Fail(name + ": Ogg Vorbis stream without channels or sample rate");
    }
    if (info.sample_rate > kMaxOggSampleRate) {
        stb_vorbis_close(vorbis);
        return Result::Fail(name + ": sample rate " + std::to_string(info.sample_rate) + " Hz is out of range");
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
