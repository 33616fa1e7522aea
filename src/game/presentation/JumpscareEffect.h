#pragma once
// What makes a full-screen jumpscare jump. Each time its object is shown the sting sounds and the face
// lunges: from small in the middle of the office to past the screen's edges within a quarter of a
// second, shaking. Then the office flickers behind it a few times (the dark ground drops out and comes
// back) and the face settles into the hold, still trembling. The particle burst, if there is one, goes
// off on the next frame, once whoever showed it has coloured it. All in game time, so a pause freezes
// it with the night, and no random draws, so a seeded night is not shifted by its own jumpscare.
// With the player's ReduceFlashing setting on, the ground fades in under the lunge and stays, and the
// burst is left out; the lunge and the shake are kept.
//
//   auto& effect = jumpscare.AddComponent<JumpscareEffect>();   // on the object with the ground Image
//   effect.face = &faceObject;  effect.sting = Resources::LoadAudio("Audio/Jumpscare/Bert");
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class Image;
class ParticleEmitter;
}  // namespace engine

class JumpscareEffect : public engine::Component {
  public:
    engine::GameObject* face = nullptr;          // the part that lunges and shakes
    engine::Image* ground = nullptr;             // the dark behind the face; defaults to this object's
    engine::AudioSource* audioSource = nullptr;  // defaults to the one on this object
    engine::AudioClipRef sting;
    engine::ParticleEmitter* burst = nullptr;

    // The motion as a function of the time since the jumpscare began.
    struct Pose {
        float scale;          // of the face; 1 fills the screen
        engine::Vec2 offset;  // of the face from its place
        float ground;         // opacity of the ground: 0 shows the office behind
    };
    static Pose At(float time, bool calm);

    static constexpr float kLungeSeconds = 0.24f;  // small to past the edges
    static constexpr float kFlickerEnds = 0.66f;   // after it, the hold
    static constexpr float kStartScale = 0.16f, kPeakScale = 1.7f, kHoldScale = 1.1f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Show();

    float time_ = 0;
    bool burstPending_ = false;
    engine::Vec2 home_;
    bool homeKnown_ = false;
    bool calm_ = false;  // ReduceFlashing, read once on waking
};
