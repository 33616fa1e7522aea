#pragma once
// The mask worn: its overlay (the inside of the mask, two eye holes) covers the view for as long as the
// mask's sound plays, so it follows pause with the sound. It takes no taps.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}

class MaskView : public engine::Component {
  public:
    engine::AudioSource* maskSound = nullptr;
    engine::GameObject* Worn = nullptr;

  protected:
    void Update() override;
};
