#pragma once
// The main menu's sound: one clip after another, each picked at random from Clips and played as a
// one-shot on the source, for as long as the menu is shown. The same clip may come twice in a row.
//
//   auto& loop = menu.AddComponent<MainMenuAnimation>();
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

  protected:
    void Start() override;

  private:
    engine::Routine Loop();
};
