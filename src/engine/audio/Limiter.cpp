#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

float Limiter::Curve(float level) {
    if (level <= kKnee) return level;
    constexpr float range = kCeiling - kKnee;
    return kKnee + range * std::tanh((level - kKnee) / range);
}

void Limiter::Process(float* samples, int frames, int channels, int sampleRate) {
    if (!samples || frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    const int holdFrames = int(kHoldSeconds * float(sampleRate));
    const float release = std::exp(-1.0f / (kReleaseSeconds * float(sampleRate)));
    for (int i = 0; i < frames; ++i) {
        float* frame = samples + std::size_t(i) * std::size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            // Nothing that is not a number reaches the device: it would be a full-scale crack.
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::abs(frame[c]));
        }
        if (peak >= envelope_) {
            envelope_ = peak;
            hold_ = holdFrames;
        } else if (hold_ > 0) {
            --hold_;
        } else {
            envelope_ = peak + (envelope_ - peak) * release;
        }
        if (envelope_ <= kKnee) {
            // Back under the knee it needs no memory (and decays into no denormals).
            envelope_ = peak;
            continue;
        }
        // The envelope is at least this frame's peak, so each sample comes out under Curve(envelope).
        const float g = Curve(envelope_) / envelope_;
        for (int c = 0; c < channels; ++c) frame[c] *= g;
    }
}

}  // namespace engine::audio
