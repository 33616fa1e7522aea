#pragma once
// The ratchet heard while the music box is being wound: it plays, looped, for as long as the box runs
// backwards at the wind speed, and stops with the wind.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class WindSound : public engine::Component {
  public:
    engine::AudioSource* music = nullptr;        // the music box's source, whose speed tells a wind
    engine::AudioSource* audioSource = nullptr;  // the ratchet; defaults to the one on this object

  protected:
    void Awake() override;
    void Update() override;
};
