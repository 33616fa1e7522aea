#pragma once
// AudioSource: plays a clip on its object. Its playback state (position, speed, playing) is advanced
// by the frame loop's audio stage in scaled game time, so it is exact headless and it stands still
// while the time scale is 0. The mixer renders from that state. Call audio::InstallAudioSystems() once.
//
//   auto& music = box.AddComponent<AudioSource>();
//   music.SetClip(tune);  music.Play();
//   music.SetPitch(-5);                 // plays backwards at five times the speed
//   sub_ = music.onEnd.Subscribe([] { ... });   // once per forward run-out
//   door.PlayOneShot(slam, 0.8f);       // overlaps, leaves the source's clip alone
//   loop.PlayOneShot(wind, 1, 3.5f);     // a one-shot taken up 3.5 s in (a loop carried to a new scene)
//   steps.SetPanStereo(-0.7f);          // heard mostly on the left
//   tone.useUnscaledTime = true;        // goes on while the game is paused
//
// Positions, exactly:
//   - forward play (not looping) that reaches the end reports time() == length() for one frame (the
//     frame's Update callbacks all see it, isPlaying() is already false, onEnd was raised as it got
//     there); the audio stage of the next frame leaves it stopped at time 0, whatever the time scale.
//   - backward play (not looping) stops at exactly 0, silently: that is no run-out and raises nothing.
//   - looping wraps in either direction and never ends.
// Play(): resumes a paused clip; restarts a playing one from its beginning; starts a stopped one from
// time(), or from the beginning when time() is already at the end it is heading for (the length going
// forward, 0 going backward). One-shots play forward at |pitch|, follow Pause/UnPause, and end with Stop.
// While the source is not live (object inactive or component disabled) it neither advances nor sounds.
// A source on unscaled time advances by the frame's unscaled delta and plays at its own speed whatever
// the time scale: what the player hears of a paused game (the pause itself, the room's tone, clicks).
// Every start of a clip and every one-shot is a "sound" event in the trace (object path, clip name).
#include <cstdint>
#include <vector>

#include "engine/audio/AudioChannels.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

namespace audio {
struct Voice;
class AudioSystem;
}  // namespace audio

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    // Plays the clip the first time the source becomes live (scene data: music that starts with the night).
    bool playOnAwake = false;
    // Whose volume setting it follows (AudioChannels.h).
    AudioChannel channel = AudioChannel::Effects;
    // Advances and sounds in unscaled time, so a time scale of 0 does not hold it.
    bool useUnscaledTime = false;
    // Raised on the frame a forward, non-looping run reaches the end.
    Event<> onEnd;
    // Raised when the clip starts playing or plays on after a pause (Play, UnPause).
    Event<> onPlay;

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops the current one (position back to 0); one-shots carry on.
    void SetClip(AudioClipRef clip);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // `from` seconds into the clip (clamped into it); a one-shot that starts past its end is not played.
    void PlayOneShot(AudioClipRef clip, float volumeScale = 1.0f, float from = 0.0f);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    float time() const { return float(time_); }
    // Clamped to [0, length]; ignored without a clip.
    void SetTime(float seconds);
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // -1 (left) .. 1 (right), for the source's clip and its one-shots alike.
    float panStereo() const { return pan_; }
    void SetPanStereo(float pan);
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    std::size_t oneShotCount() const { return oneShots_.size(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class audio::AudioSystem;
    struct OneShot {
        AudioClipRef clip;
        double start = 0;  // where it was asked to begin
        double time = 0;
        float volumeScale = 1;
        std::uint64_t voice = 0;
        bool paused = false;
        bool fresh = true;  // not yet published: the mixer starts it at `start`, not this frame's advance
    };
    void StartRun(double from);
    void Advance(float dt);
    // Writes its voices into out from out[count] on (over what is there), counting them.
    void AppendVoices(std::vector<audio::Voice>& out, std::size_t& count, float timeScale);
    // Nothing to advance or publish: no run, no one-shot, no end shown this frame.
    bool Resting() const { return oneShots_.empty() && (!playing_ || !clip_) && !endReported_; }

    AudioClipRef clip_;
    double time_ = 0;
    float pitch_ = 1;
    float volume_ = 1;
    float pan_ = 0;
    bool mute_ = false;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool endReported_ = false;  // time_ shows the length this frame; rest at 0 at the next advance
    bool playedOnAwake_ = false;
    std::uint64_t voice_ = 0;
    std::uint32_t seek_ = 0;
    // Where the last start or seek landed, until it is published: the mixer starts there rather than
    // one frame's advance later, so the first few milliseconds of a sound are not skipped.
    double seekFrom_ = 0;
    bool seekFresh_ = false;
    std::vector<OneShot> oneShots_;
    std::uint64_t order_ = 0;  // when it went live (0: not live); the audio system's bookkeeping
    bool awake_ = false;       // in the audio system's pass
};

}  // namespace engine
