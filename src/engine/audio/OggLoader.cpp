// Ogg Vorbis through libvorbisfile, reading the file's bytes in memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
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
    std::memcpy(out, m.bytes.data() + m.at, n * size);
    m.at += n * size;
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<Memory*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m.at) : ogg_int64_t(m.bytes.size());
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m.bytes.size())) return -1;
    m.at = std::size_t(to);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<Memory*>(source)->at); }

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
    bool open = false;
    int channels = 0;  // as the clip gives them: 1 or 2
    int sampleRate = 0;
    std::size_t frames = 0;
};

// Opens and checks the file; null with the reason when it is none of ours.
std::unique_ptr<Opened> Open(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error) {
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
    const vorbis_info* info = ov_info(&o->file, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        error = name + ": Ogg Vorbis stream without channels or sample rate";
        return nullptr;
    }
    if (info->rate > long(kMaxSampleRate)) {
        error = name + ": sample rate " + std::to_string(info->rate) + " Hz is out of range";
        return nullptr;
    }
    // A chained file whose links differ in their channels or rate would be read as noise.
    for (int link = 1; link < int(ov_streams(&o->file)); ++link) {
        const vorbis_info* other = ov_info(&o->file, link);
        if (!other || other->channels != info->channels || other->rate != info->rate) {
            error = name + ": its chained streams differ in channels or sample rate";
            return nullptr;
        }
    }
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

// Decodes on demand, seeking (exactly, to the sample) only when a read does not follow the last one.
class OggStream final : public ClipStream {
  public:
    OggStream(std::vector<std::uint8_t> bytes, std::unique_ptr<Opened> opened)
        : bytes_(std::move(bytes)), opened_(std::move(opened)) {}
    std::size_t Read(std::size_t first, std::size_t count, float* out) override {
        if (first >= opened_->frames) return 0;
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
    std::size_t at_ = 0;  // the next frame the decoder gives
};
}  // namespace

Loaded<const AudioClip> StreamOgg(std::vector<std::uint8_t> bytes, const std::string& name) {
    using Result = Loaded<const AudioClip>;
    std::string error;
    // Moving the vector keeps its buffer, which is what the decoder reads.
    auto opened = Open(bytes, name, error);
    if (!opened) return Result::Fail(error);
    if (opened->frames == 0) return Result::Fail(name + ": Ogg Vorbis stream has no samples");
    const int channels = opened->channels, rate = opened->sampleRate;
    const std::size_t frames = opened->frames;
    auto stream = std::make_unique<OggStream>(std::move(bytes), std::move(opened));
    return {AudioClip::Streamed(name, channels, rate, frames, std::move(stream)), {}};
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
