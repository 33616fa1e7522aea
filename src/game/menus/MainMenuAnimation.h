#pragma once
// The menu screens' sound: a low bed, looped, and over it one clip after another, each picked at
// random from Clips and played as a one-shot, for as long as a menu screen is shown. The same clip may
// come twice in a row. Going from one menu screen to the next (the menu, information, settings, the
// Custom Nightmare) the sound carries on where it was, bed and clip; a screen reached from anywhere
// else (the night, a cutscene, the start) begins it afresh.
//
//   auto& loop = menu.AddComponent<MainMenuAnimation>();
//   loop.Bed = &bedSource;  loop.BedClip = Resources::LoadAudio("Audio/menu/bed");
//   loop.Clips = {Resources::LoadAudio("Audio/menu/wind"), ...};   // the source on the same object
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class MainMenuAnimation : public engine::Component {
  public:
    engine::AudioSource* AudioSource = nullptr;
    std::vector<engine::AudioClipRef> Clips;
    engine::AudioSource* Bed = nullptr;
    engine::AudioClipRef BedClip;

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine Loop(int firstClip, double firstFrom);
    int current_ = -1;
    double clipTime_ = 0;
};
