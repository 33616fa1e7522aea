#pragma once
// The mask on the desk: a tap plays its sound, unless the camera panel is open. Nothing else depends
// on it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Mask : public engine::Component {
  public:
    engine::AudioSource* AudioSource = nullptr;  // defaults to the source on this object
    engine::GameObject* CameraPanel = nullptr;   // taps are ignored while it is open

    // A tap on the mask (its control is bound here by the scene).
    void OnTap();

  protected:
    void Awake() override { AudioSource = OrOwn(AudioSource); }
};
