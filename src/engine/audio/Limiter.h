#pragma once
// The master bus's limiter: the mix never reaches full scale, and its loud moments stay loud.
// Below the knee the sound passes untouched (bit for bit). Above it the gain follows the loudest
// sample of the frame at once, so nothing gets through before it acts and nothing is delayed; it holds
// for a moment and then recovers slowly, and a soft knee bends peaks from kKnee towards kCeiling,
// which no peak reaches however loud the sum.
//
//   Limiter limiter;
//   limiter.Process(buffer, frames, channels, sampleRate);   // in place, interleaved floats
namespace engine::audio {

class Limiter {
  public:
    // About -0.7 dBFS: every sound of the game alone (normalised to -1 dBFS) passes untouched; only a
    // sum that goes over is bent.
    static constexpr float kKnee = 0.92f;
    static constexpr float kCeiling = 0.985f;     // about -0.13 dBFS
    static constexpr float kHoldSeconds = 0.02f;  // longer than a cycle of the lowest hum
    static constexpr float kReleaseSeconds = 0.25f;

    void Process(float* samples, int frames, int channels, int sampleRate);
    // Forgets the loud past (tests, device restart).
    void Reset() {
        envelope_ = 0;
        hold_ = 0;
    }
    // The gain it applies now: 1 below the knee.
    float gain() const { return envelope_ > kKnee ? Curve(envelope_) / envelope_ : 1.0f; }
    // The peak that a peak of `level` comes out as: itself up to the knee, then bending towards the
    // ceiling, smoothly (its slope is 1 at the knee).
    static float Curve(float level);

  private:
    float envelope_ = 0;  // the peak the gain is set for
    int hold_ = 0;        // frames left before it may fall
};

}  // namespace engine::audio
