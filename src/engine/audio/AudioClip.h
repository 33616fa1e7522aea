#pragma once
// AudioClip: decoded sound, shared by the sources that play it and by the mixer's audio thread.
// Samples are interleaved floats in [-1, 1]. A clip may carry no samples at all and only a length
// (tests, and a stand-in for missing data): it plays, ends and reports positions like any other,
// and the mixer renders it as silence.
//
//   auto beep = AudioClip::FromSamples("beep", 1, 22050, samples);
//   auto gap  = AudioClip::Silent("gap", 2.5f);
//   beep->length();        // seconds: frames / sampleRate
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> interleaved);
    static std::shared_ptr<const AudioClip> Silent(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each); 0 for a silent clip.
    std::size_t frames() const { return channels_ > 0 ? samples_.size() / std::size_t(channels_) : 0; }
    const std::vector<float>& samples() const { return samples_; }
    bool silent() const { return samples_.empty(); }
    float length() const { return length_; }
    // The sample of one channel at a frame; 0 outside the clip. A mono clip answers every channel.
    float Sample(std::size_t frame, int channel) const {
        if (frame >= frames()) return 0;
        if (channel >= channels_) channel = channels_ - 1;
        return samples_[frame * std::size_t(channels_) + std::size_t(channel)];
    }

  private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 0;
    std::vector<float> samples_;
    float length_ = 0;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
