#pragma once
// What a player hears of someone coming close: when an enemy reaches a room next to the office (3-A on
// the left, 3-B on the right) or steps into a doorway, its sound comes from that side, louder at the
// door: steps for Bert and Ronald, a scrape for Garry, a thump for Muskduck. It only listens to the
// enemies' moves, so the night goes exactly the same with it or without it.
//
//   auto& cues = scene.Create("DoorCues").AddComponent<DoorCues>();
//   cues.left = &leftSource;  cues.right = &rightSource;   // panned to their sides
//   cues.steps = Resources::LoadAudio("Audio/cues/steps");  ...
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
}

class DoorCues : public engine::Component {
  public:
    engine::AudioSource* left = nullptr;
    engine::AudioSource* right = nullptr;
    engine::AudioClipRef steps, scrape, thump;
    float nearVolume = 0.5f;  // in the room next to a door
    float doorVolume = 1.0f;  // in the doorway

  protected:
    void Awake() override;

  private:
    void Heard(const engine::AudioClipRef& clip, std::string_view from, std::string_view to);
    std::vector<engine::Subscription> moves_;
};
