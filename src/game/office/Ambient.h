#pragma once
// The building's ambient sound: every 25 to 40 seconds of the night one of the clips, picked at
// random, plays from its start and cuts off the one before.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Ambient : public engine::Component {
  public:
    engine::AudioSource* m_AudioSource = nullptr;  // defaults to the source on this object
    std::vector<engine::AudioClipRef> clips;

  protected:
    void Awake() override { m_AudioSource = OrOwn(m_AudioSource); }
    void Start() override { StartCoroutine(AmbientSounds()); }

  private:
    engine::Routine AmbientSounds();
};
