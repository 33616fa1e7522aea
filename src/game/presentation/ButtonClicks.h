#pragma once
// A click for every button and toggle of the scene, however it was pressed (pointer, key, pad, or a
// control clicked from code). Its source goes on in unscaled time, so the pause menu's buttons are
// heard too.
//
//   auto& clicks = scene.Create("Clicks").AddComponent<ButtonClicks>();
//   clicks.click = Resources::LoadAudio("Audio/click");
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
}

class ButtonClicks : public engine::Component {
  public:
    engine::AudioSource* audioSource = nullptr;  // defaults to the one on this object
    engine::AudioClipRef click;
    float volume = 0.7f;

  protected:
    void Awake() override;

  private:
    engine::Subscription clicked_;
};
