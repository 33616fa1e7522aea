#pragma once
// What makes a full-screen jumpscare jump: each time its object is shown, the sting sounds, the face
// lunges at the player (a quick zoom that settles) and shakes, and its particle burst, if it has one,
// goes off on the next frame, once whoever showed it has coloured it. All in game time, so a pause
// freezes it with the night. With the player's ReduceFlashing setting on, the burst is left out.
//
//   auto& effect = jumpscare.AddComponent<JumpscareEffect>();
//   effect.face = &faceObject;  effect.sting = Resources::LoadAudio("Audio/Jumpscare/Bert");
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class ParticleEmitter;
}  // namespace engine

class JumpscareEffect : public engine::Component {
  public:
    engine::GameObject* face = nullptr;          // the part that lunges and shakes
    engine::AudioSource* audioSource = nullptr;  // defaults to the one on this object
    engine::AudioClipRef sting;
    engine::ParticleEmitter* burst = nullptr;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    float time_ = 0;
    bool burstPending_ = false;
    engine::Vec2 home_;
    bool homeKnown_ = false;
    bool calm_ = false;  // ReduceFlashing, read once on waking
};
