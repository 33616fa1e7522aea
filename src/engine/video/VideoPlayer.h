#pragma once
// VideoPlayer: plays a VideoClip (a scripted cutscene) full screen. It advances in its own Update by
// the frame's scaled delta, so it stands still while the time scale is 0, and the renderer draws
// what it reports: the current shot's picture at shotAlpha() over black, and its caption.
//
//   player.SetClip(Resources::Load<VideoClip>("Cutscenes/bert"));
//   sub_ = player.endReached.Subscribe([] { ... });   // once per Play, at the end or on Skip
//   player.Play();
//
// A shot with a sound starts it on the player's AudioSource (wired, or the one on its object; none,
// no sound) when the shot begins, cutting off the sound before it; a shot without one lets it run on.
// Pictures and sounds are loaded when the clip is set, never while it plays; missing ones are skipped.
// Play and the end are "video" events in the trace (clip name, state "play" or "end").
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/resources/Sprite.h"
#include "engine/video/VideoClip.h"

namespace engine {

class AudioSource;

class VideoPlayer : public Component {
  public:
    // Where shot sounds play; falls back to the AudioSource on the player's object.
    AudioSource* audioSource = nullptr;
    // Raised once per Play when the clip has played to its end, or at once by Skip.
    Event<> endReached;

    const VideoClipRef& clip() const { return clip_; }
    // Stops what plays (without endReached) and loads the clip's pictures and sounds.
    void SetClip(VideoClipRef clip);

    // From the beginning (also when already playing). Without a clip: a warning and nothing else.
    void Play();
    // Back to the beginning, not playing, no endReached.
    void Stop();
    // Jumps to the end: the last shot's last frame, endReached now. Nothing when not playing.
    void Skip();

    bool isPlaying() const { return playing_; }
    float time() const { return float(time_); }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    // What to draw: the shot at time() while playing or after the end; -1 / null before Play.
    int shotIndex() const { return shot_; }
    const VideoShot* currentShot() const;
    SpriteRef currentSprite() const;
    // Opacity of the current shot's picture, 0 (black) to 1; 0 when there is no shot.
    float shotAlpha() const;

  protected:
    void Update() override;

  private:
    void Enter(int shot);
    void Finish();
    AudioSource* Source() const;

    VideoClipRef clip_;
    std::vector<SpriteRef> sprites_;
    std::vector<AudioClipRef> sounds_;
    double time_ = 0;
    int shot_ = -1;
    bool playing_ = false;
    bool soundStarted_ = false;
};

}  // namespace engine
