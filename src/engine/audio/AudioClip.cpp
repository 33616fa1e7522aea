#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> interleaved) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels < 1 ? 1 : channels;
    clip->sampleRate_ = sampleRate;
    // A trailing partial frame is not a sample of every channel: drop it.
    interleaved.resize(interleaved.size() - interleaved.size() % std::size_t(clip->channels_));
    clip->samples_ = std::move(interleaved);
    clip->length_ = sampleRate > 0 ? float(double(clip->frames()) / sampleRate) : 0.0f;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float lengthSeconds) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f;
    return clip;
}

}  // namespace engine
