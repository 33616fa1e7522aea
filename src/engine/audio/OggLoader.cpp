// Ogg Vorbis through libvorbisfile (Debian's libvorbis, kept and fuzzed upstream), reading the file's
// bytes in memory.
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "engine/audio/AudioLoaders.h"

namespace engine::audio {
namespace {

// The bytes of the file and where the decoder reads in them.
struct Memory {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& m = *static_cast<Memory*>(source);
    if (size == 0) return 0;
    const std::size_t n = std::min(count, (m.bytes.size() - m.at) / size);
    if (n == 0) return 0;  // at the end, or no bytes at all (an empty span has no data pointer)
    std::memcpy(out, m.bytes.data() + m.at, n * size);
    m.at += n * size;
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<Memory*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(m.at)
                                                  : ogg_int64_t(m.bytes.size());
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m.bytes.size())) return -1;
    m.at = std::size_t(to);
    return 0;
}

long TellMemory(void* source) {
    return long(static_cast<Memory*>(source)->at);
}

const ov_callbacks kMemoryCallbacks{ReadMemory, SeekMemory, nullptr, TellMemory};

std::string Why(int code) {
    switch (code) {
        case OV_EREAD:
            return "it cannot be read";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "a Vorbis version this decoder does not know";
        case OV_EBADHEADER:
            return "its Vorbis headers are damaged";
        case OV_EFAULT:
            return "the decoder failed on it";
        default:
            return "not a readable Ogg Vorbis file (decoder error " + std::to_string(code) + ")";
    }
}

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// What the pages themselves say, without setting the decoder up: the identification header's
// channels and rate, and the length as the granule position of the last page (the stream's end page,
// or the last whole page).
struct Shape {
    int channels = 0;
    std::uint32_t rate = 0;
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

// Empty when the stream's format is one the clip can hold, else what is wrong (named).
std::string CheckFormat(OggVorbis_File* file, const std::string& name) {
    const vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1 || info->rate <= 0)
        return name + ": Ogg Vorbis stream without channels or sample rate";
    if (info->rate > long(kMaxSampleRate))
        return name + ": sample rate " + std::to_string(info->rate) + " Hz is out of range";
    // A chained file whose links differ in their channels or rate would be read as noise.
    for (int link = 1; link < int(ov_streams(file)); ++link) {
        const vorbis_info* other = ov_info(file, link);
        if (!other || other->channels != info->channels || other->rate != info->rate)
            return name + ": its chained streams differ in channels or sample rate";
    }
    return {};
}

// The three Vorbis header packets of a plain file (one logical stream; pages read the way the
// decoder reads them, checksums and sequence included), with their flags, as one string; empty for
// any other file. The game's clips share a handful of encoder set-ups between them, and reading a
// set-up header (the codebooks) is most of what loading a clip costs.
std::string HeaderPackets(std::span<const std::uint8_t> bytes) {
    ogg_sync_state sync;
    ogg_stream_state stream;
    ogg_sync_init(&sync);
    bool streaming = false;
    std::string key;
    int packets = 0;
    std::size_t at = 0;
    bool plain = true;
    while (plain && packets < 3) {
        ogg_page page;
        const int got = ogg_sync_pageout(&sync, &page);
        if (got < 0) {
            plain = false;  // bytes that are not a page: the decoder would skip them
        } else if (got == 0) {
            if (at >= bytes.size()) {
                plain = false;
                break;
            }
            const std::size_t chunk = std::min<std::size_t>(4096, bytes.size() - at);
            char* buffer = ogg_sync_buffer(&sync, long(chunk));
            std::memcpy(buffer, bytes.data() + at, chunk);
            ogg_sync_wrote(&sync, long(chunk));
            at += chunk;
        } else {
            if (!streaming) {
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                streaming = true;
            }
            if (ogg_page_serialno(&page) != stream.serialno || ogg_stream_pagein(&stream, &page) != 0) {
                plain = false;
                break;
            }
            ogg_packet packet;
            int out;
            while (packets < 3 && (out = ogg_stream_packetout(&stream, &packet)) != 0) {
                if (out < 0) {  // a hole in the headers
                    plain = false;
                    break;
                }
                const long flags[] = {packet.bytes, packet.b_o_s, packet.e_o_s, long(packet.granulepos)};
                key.append(reinterpret_cast<const char*>(flags), sizeof flags);
                key.append(reinterpret_cast<const char*>(packet.packet), std::size_t(packet.bytes));
                ++packets;
            }
        }
    }
    if (streaming) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return plain && packets == 3 ? key : std::string();
}

// Header packets the decoder has read and accepted in this run: a clip whose headers are the same
// bytes is accepted without reading them again, since the decoder would decide the same.
struct GoodHeaders {
    std::mutex mutex;
    std::set<std::string, std::less<>> keys;
    bool Has(const std::string& key) {
        std::lock_guard lock(mutex);
        return !key.empty() && keys.count(key) != 0;
    }
    void Add(std::string key) {
        std::lock_guard lock(mutex);
        if (!key.empty()) keys.insert(std::move(key));
    }
};
GoodHeaders& Good() {
    static GoodHeaders good;
    return good;
}

// An open decoder with the bytes it reads, and the clip's shape. The decoder keeps a pointer to
// `memory`, so an Opened never moves: it lives behind a unique_ptr.
struct Opened {
    explicit Opened(std::span<const std::uint8_t> bytes) : memory{bytes} {}
    ~Opened() {
        if (open) ov_clear(&file);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    Memory memory;
    OggVorbis_File file{};
    bool open = false;    // ov_clear is owed
    bool tested = false;  // headers read (ov_test); ov_test_open still to come
    bool known = false;   // headers known good, not read yet: ov_open still to come
    int channels = 0;     // as the clip gives them: 1 or 2
    int sampleRate = 0;
    std::size_t frames = 0;
};

// Opens and checks the file; null with the reason when it is none of ours.
std::unique_ptr<Opened> Open(std::span<const std::uint8_t> bytes, const std::string& name,
                             std::string& error) {
    if (bytes.size() > std::size_t(LONG_MAX)) {
        error = name + ": file too large";
        return nullptr;
    }
    auto o = std::make_unique<Opened>(bytes);
    if (const int code = ov_open_callbacks(&o->memory, &o->file, nullptr, 0, kMemoryCallbacks); code != 0) {
        error = name + ": " + Why(code);
        return nullptr;
    }
    o->open = true;
    if (std::string fault = CheckFormat(&o->file, name); !fault.empty()) {
        error = fault;
        return nullptr;
    }
    const vorbis_info* info = ov_info(&o->file, -1);
    o->channels = info->channels >= 2 ? 2 : 1;
    o->sampleRate = int(info->rate);
    const ogg_int64_t total = ov_pcm_total(&o->file, -1);
    // A small file can describe hours of silence; a clip longer than this is not one of ours.
    if (total > ogg_int64_t(kMaxClipSeconds) * info->rate) {
        error = name + ": longer than " + std::to_string(kMaxClipSeconds) + " seconds";
        return nullptr;
    }
    o->frames = total > 0 ? std::size_t(total) : 0;
    return o;
}

// Decodes up to `count` frames at the decoder's position into `out` (interleaved, the clip's channels);
// fewer at the end of the stream or on damage that cannot be passed.
std::size_t Decode(Opened& o, std::size_t count, float* out) {
    std::size_t got = 0;
    int link = 0;
    while (got < count) {
        float** pcm = nullptr;
        const long n = ov_read_float(&o.file, &pcm, int(std::min<std::size_t>(count - got, 4096)), &link);
        if (n == OV_HOLE) continue;  // a gap in the stream: the decoder goes on after it
        if (n <= 0) break;
        const vorbis_info* info = ov_info(&o.file, link);
        const int fileChannels = info ? info->channels : o.channels;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < o.channels; ++c)
                out[(got + std::size_t(i)) * std::size_t(o.channels) + std::size_t(c)] =
                    pcm[std::min(c, fileChannels - 1)][i];
        got += std::size_t(n);
    }
    return got;
}

// Reads the headers at once (so a damaged file is refused with its name while it loads; headers that
// are the same bytes as an accepted clip's are not read twice) but sets the decoder up, and finds the
// stream's links, only when the mixer first reads: a headless run never does, and the night's clips open
// without their cost. Then it decodes on demand, seeking (exactly, to the sample) only when a read does not
// follow the last one. A file whose setup fails then reads as silence.
class OggStream final : public ClipStream {
  public:
    OggStream(std::vector<std::uint8_t> bytes, std::unique_ptr<Opened> tested, const std::string& name)
        : bytes_(std::move(bytes)), opened_(std::move(tested)), name_(name) {}
    std::size_t Read(std::size_t first, std::size_t count, float* out) override {
        if (failed_ || first >= opened_->frames) return 0;
        if (opened_->tested || opened_->known) {
            const bool ok = opened_->tested ? ov_test_open(&opened_->file) == 0
                                            : ov_open_callbacks(&opened_->memory, &opened_->file, nullptr, 0,
                                                                kMemoryCallbacks) == 0;
            opened_->open = opened_->open || ok;
            opened_->tested = opened_->known = false;
            if (!ok || !CheckFormat(&opened_->file, name_).empty()) {
                failed_ = true;
                return 0;
            }
        }
        count = std::min(count, opened_->frames - first);
        if (first != at_) {
            if (ov_pcm_seek(&opened_->file, ogg_int64_t(first)) != 0) return 0;
            at_ = first;
        }
        const std::size_t got = Decode(*opened_, count, out);
        at_ += got;
        return got;
    }

  private:
    std::vector<std::uint8_t> bytes_;  // the decoder reads the file in place
    std::unique_ptr<Opened> opened_;
    std::string name_;
    bool failed_ = false;
    std::size_t at_ = 0;  // the next frame the decoder gives
};
}  // namespace

Loaded<const AudioClip> StreamOgg(std::vector<std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    if (bytes.size() > std::size_t(LONG_MAX)) return Result::Fail(name + ": file too large");
    Shape shape;
    if (std::string fault = ReadShape(bytes, shape); !fault.empty()) return Result::Fail(name + ": " + fault);
    std::string fault;
    if (shape.channels < 1 || shape.rate == 0)
        fault = "Ogg Vorbis stream without channels or sample rate";
    else if (shape.rate > kMaxSampleRate)
        fault = "sample rate " + std::to_string(shape.rate) + " Hz is out of range";
    else if (shape.frames == 0)
        fault = "Ogg Vorbis stream has no samples";
    else if (shape.frames > std::uint64_t(kMaxClipSeconds) * shape.rate)
        fault = "longer than " + std::to_string(kMaxClipSeconds) + " seconds";
    if (!fault.empty()) return Result::Fail(name + ": " + fault);
    // Moving the vector keeps its buffer, which is what the decoder reads.
    auto tested = std::make_unique<Opened>(bytes);
    std::string headers = HeaderPackets(bytes);
    if (Good().Has(headers)) {
        tested->known = true;
    } else {
        if (const int code = ov_test_callbacks(&tested->memory, &tested->file, nullptr, 0, kMemoryCallbacks);
            code != 0)
            return Result::Fail(name + ": " + Why(code));
        tested->open = tested->tested = true;
        if (std::string format = CheckFormat(&tested->file, name); !format.empty())
            return Result::Fail(format);
        Good().Add(std::move(headers));
    }
    tested->channels = shape.channels >= 2 ? 2 : 1;
    tested->sampleRate = int(shape.rate);
    tested->frames = std::size_t(shape.frames);
    const int channels = tested->channels;
    auto stream = std::make_unique<OggStream>(std::move(bytes), std::move(tested), name);
    return {
        AudioClip::Streamed(name, channels, int(shape.rate), std::size_t(shape.frames), std::move(stream)),
        {}};
}

Loaded<const AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    std::string error;
    auto opened = Open(bytes, name, error);
    if (!opened) return Result::Fail(error);
    const std::size_t channels = std::size_t(opened->channels);
    const std::size_t maxFrames = std::size_t(kMaxClipSeconds) * std::size_t(opened->sampleRate);
    std::vector<float> samples;
    std::vector<float> block(4096 * channels);
    while (true) {
        const std::size_t got = Decode(*opened, 4096, block.data());
        if (got == 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + std::ptrdiff_t(got * channels));
        // The stated length may lie; what is decoded is capped all the same.
        if (samples.size() > maxFrames * channels)
            return Result::Fail(name + ": longer than " + std::to_string(kMaxClipSeconds) + " seconds");
    }
    if (samples.empty()) return Result::Fail(name + ": Ogg Vorbis stream has no samples");
    return {AudioClip::FromSamples(name, opened->channels, opened->sampleRate, std::move(samples)), {}};
}

}  // namespace engine::audio
