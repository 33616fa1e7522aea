#pragma once
// AudioClip: decoded sound, shared by the sources that play it and by the mixer's audio thread.
// Samples are interleaved floats in [-1, 1]. A clip may carry no samples at all and only a length
// (tests, and a stand-in for missing data): it plays, ends and reports positions like any other,
// and the mixer renders it as silence.
//
//   auto beep = AudioClip::FromSamples("beep", 1, 22050, samples);
//   auto gap  = AudioClip::Silent("gap", 2.5f);
//   beep->length();        // seconds: frames / sampleRate
//
// A streamed clip knows its length from the file's header and decodes its samples only when the
// mixer reads them, a block at a time (Read); the headless runner never does, so a night starts
// without decoding a minute of music. Its position, end and reverse play are those of any clip.
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/resources/ResourceKind.h"

namespace engine {

// Where a streamed clip's samples come from. Read is called under the clip's lock.
class ClipStream {
  public:
    virtual ~ClipStream() = default;
    // Decodes frames [first, first + count) into out, interleaved; returns the frames written.
    virtual std::size_t Read(std::size_t first, std::size_t count, float* out) = 0;
};

class AudioClip {
  public:
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> interleaved);
    static std::shared_ptr<const AudioClip> Silent(std::string name, float lengthSeconds);
    static std::shared_ptr<const AudioClip> Streamed(std::string name, int channels, int sampleRate,
                                                     std::size_t frames, std::unique_ptr<ClipStream> stream);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each); 0 for a silent clip.
    std::size_t frames() const { return frames_; }
    // The decoded samples; empty for a streamed clip (Read gives those).
    const std::vector<float>& samples() const { return samples_; }
    bool streamed() const { return stream_ != nullptr; }
    bool silent() const { return samples_.empty() && !stream_; }
    float length() const { return length_; }
    // Frames [first, first + count) into out, interleaved, from any thread; returns how many there
    // were (fewer at the end, none past it or for a silent clip).
    std::size_t Read(std::size_t first, std::size_t count, float* out) const;
    // The sample of one channel at a frame; 0 outside the clip. A mono clip answers every channel.
    float Sample(std::size_t frame, int channel) const;

  private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 0;
    std::vector<float> samples_;
    std::size_t frames_ = 0;
    float length_ = 0;
    std::unique_ptr<ClipStream> stream_;
    mutable std::mutex streamLock_;  // the mixer's thread and tests may read at once
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Resources::Load<AudioClip>("Audio/X"): assets/audio/X.ogg, else X.wav, streamed (measured now,
// decoded only as the mixer plays it, so never headless).
template <>
struct ResourceKind<AudioClip> {
    static constexpr std::string_view prefix = "Audio/", folder = "audio";
    static constexpr std::array<std::string_view, 2> extensions{".ogg", ".wav"};
    static AudioClipRef Read(const std::filesystem::path& file, std::string_view path);
};

}  // namespace engine
