#pragma once
// The office's sound bed: the room's tone (the ventilation and the monitor's hum), looped from the
// first frame and heard through a pause as well, and far creaks of the building every 8 to 22 seconds,
// each from somewhere else (a side and a loudness at random). The creaks draw on a random stream of
// their own, so the night's enemies go exactly as they would without them.
//
//   auto& room = office.AddComponent<RoomTone>();
//   room.tone = Resources::LoadAudio("Audio/office/room_tone");
//   room.creaks = {Resources::LoadAudio("Audio/office/creak_1"), ...};
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

class RoomTone : public engine::Component {
  public:
    engine::AudioSource* bed = nullptr;          // the tone; defaults to the source on this object
    engine::AudioSource* creakSource = nullptr;  // the creaks; none: no creaks
    engine::AudioClipRef tone;
    std::vector<engine::AudioClipRef> creaks;
    float minCreakSeconds = 8, maxCreakSeconds = 22;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine Creaks();
    engine::RandomStream random_{"office creaks"};
};
