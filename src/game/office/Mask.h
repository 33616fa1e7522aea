#pragma once
// The mask on the desk: a tap plays its sound, unless the camera panel is open. Nothing else depends
// on it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class Mask : public engine::Component {
  public:
    engine::AudioSource* AudioSource = nullptr;  // defaults to the source on this object
    engine::Button* Button = nullptr;            // its control; defaults to this object's
    engine::GameObject* CameraPanel = nullptr;   // taps are ignored while it is open

    // A tap on the mask.
    void OnTap();

  protected:
    void Awake() override;
};
