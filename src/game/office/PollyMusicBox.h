#pragma once
// The music box holds Polly back. Its clip plays forward at a speed set by the night and difficulty;
// when it has played to its end, OnMusicEnd is raised and Polly attacks. Holding the wind button
// (shown on camera "1-B" only) plays the clip backwards at five times normal speed; a gauge shows the
// share of the music still to play.
//
//   sub = PollyMusicBox::OnMusicEnd().Subscribe([] { ... });   // once per run-out
//   box.OnDown(); box.OnUp();     // the wind button's pointer down and up (a hold, not a click);
//                                 // holding W while the button takes presses does the same
//   box.Mute(); box.Unmute();     // the camera monitor silences it away from "1-B"; it keeps running
//
// Each run-out of the music (the audio source's end of forward play) raises OnMusicEnd once, from the
// box's Update of the next frame. No end is reported while winding or within 0.1 s of a release: a
// run-out then stays pending and is reported at the first frame after them, still once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/enemies/OfficeSignals.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
struct PointerEventData;
}  // namespace engine

class PollyMusicBox : public engine::Component {
  public:
    static constexpr float WindPitch = -5.0f;

    engine::AudioSource* AudioSource = nullptr;  // defaults to the one on this object
    engine::Image* Image = nullptr;              // the gauge; defaults to the one on this object
    // The wind button: its pointer handler's presses and releases wind, and the desktop's W key
    // winds while it takes presses.
    engine::GameObject* WindButton = nullptr;

    static engine::Event<>& OnMusicEnd() { return OfficeSignals::MusicEnd(); }

    // The pointer data is not used; the camera monitor calls OnUp with none when the panel closes.
    void OnDown(const engine::PointerEventData* data = nullptr);
    void OnUp(const engine::PointerEventData* data = nullptr);
    void Mute();
    void Unmute();

    float pitch() const { return pitch_; }
    bool winding() const;
    // The share of the music still to play, as the gauge shows it.
    float remaining() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void RegularNightSetup();
    void EndlessNightmareSetup();
    void CustomNightmareSetup();
    engine::Routine EndlessNightmareDifficultyUpdator();

    float pitch_ = 1;
    float lastReloadTime = 0;
    bool keyWinding_ = false;
    bool runOutPending_ = false;  // the music ran out and OnMusicEnd is still to come
    engine::Subscription ended_;
    bool toggleWind_ = false;  // the player's "tap to wind": a press starts, the next press stops
    std::string windKey_ = "W";
    void StopWinding();
    void FollowWindKey();  // the wind key, as a press of the wind button
};
