#pragma once
// The mixer: turns the frame loop's playback state into sample buffers, on the CPU, with no device.
//
// Main thread, once per frame (the audio system does this after advancing every source):
//   Mixer::Main().Publish(voices);          // what sounds now: clip, position, speed, gain
// The device's audio thread, whenever it needs samples, in whatever format it opened:
//   Mixer::Main().Render(out, frames, channels, sampleRate);   // overwrites out, interleaved floats
//
// Between two snapshots each voice runs on by itself at its speed, so the sound is continuous while
// the frame loop and the device tick at different rates. A voice follows its snapshot's position when
// the position jumps (a new seek count, or a drift of more than kResyncSeconds): the old position fades
// out while the new one fades in. Voices that start, stop, mute or change volume ramp over kRampSeconds
// so nothing clicks. Resampling is linear interpolation; a negative speed reads the clip backwards.
// Speed already includes the time scale, so a paused game (speed 0) fades its voices out and holds them.
// A voice's pan moves it towards one side (-1 left, 1 right): the other side is turned down, the near
// one keeps its level. The sum goes through the master bus's limiter (Limiter.h), so it never clips.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"

namespace engine::audio {

struct Voice {
    std::uint64_t id = 0;    // one run of a source's clip, or one one-shot; stable across frames
    std::uint32_t seek = 0;  // changes whenever the position jumps (time set, restart)
    AudioClipRef clip;
    double position = 0;  // seconds into the clip
    float speed = 1;      // playback rate times the time scale; negative plays backwards
    float gain = 1;       // volume, 0 while muted (a muted voice keeps running)
    bool loop = false;
    float pan = 0;  // -1 (left) .. 1 (right)
};

class Mixer {
  public:
    static constexpr float kRampSeconds = 0.005f;
    static constexpr float kResyncSeconds = 0.2f;

    Mixer();
    // The mixer the audio system publishes to and the device renders from.
    static Mixer& Main();

    // Main thread: hands the mixer this frame's voices. Swaps buffers with the caller, who gets back an
    // older list to write the next frame's over, so a steady frame loop allocates nothing and a voice
    // written over the same one takes no new hold of its clip.
    void Publish(std::vector<Voice>& voices);
    // Audio thread: renders frames × channels interleaved samples in [-1, 1] into out.
    void Render(float* out, int frames, int channels, int sampleRate);

    void SetMasterGain(float gain) { master_.store(gain < 0 ? 0 : gain); }
    float masterGain() const { return master_.load(); }
    // Number of voices the render side is holding (fading ones included). Audio thread or tests.
    std::size_t activeVoices() const { return playing_.size(); }
    // Forgets every voice at once (tests, device restart). Not while Render runs.
    void Reset();

  private:
    struct Playing {
        std::uint64_t id = 0;  // 0: an orphan fading out
        std::uint32_t seek = 0;
        AudioClipRef clip;
        double frame = 0;  // position in clip frames
        float speed = 0;
        float gain = 0;
        float targetGain = 0;
        bool loop = false;
        bool finished = false;
        float pan = 0;  // ran off an end; silent until the snapshot drops it
        // A streamed clip's frames around the position, decoded a block at a time.
        std::vector<float> window;
        std::size_t windowStart = 0, windowFrames = 0;
    };
    // The frame's samples (a streamed clip's through the window), copied to left and right.
    static void FrameAt(Playing& p, std::size_t frame, bool backwards, float& left, float& right);
    static constexpr std::size_t kWindowFrames = 4096;
    void Apply(const std::vector<Voice>& voices);
    void Mix(Playing& p, float* out, int frames, int channels, int sampleRate, float master);

    std::mutex mutex_;
    std::vector<Voice> pending_;
    bool fresh_ = false;
    // Audio thread only.
    std::vector<Voice> incoming_;
    std::vector<Playing> playing_;
    Limiter limiter_;
    std::atomic<float> master_{1.0f};
};

}  // namespace engine::audio
