#pragma once
// The five difficulty toggles of the settings drawer, one exclusive group. When the menu starts, the
// toggle of the difficulty in force is shown on (without counting as a choice); turning a toggle on
// sets Parameters::SelectedDifficulty, turning one off changes nothing.
#include <array>

#include "engine/core/Component.h"

namespace engine {
class Toggle;
}

class DifficultySettings : public engine::Component {
  public:
    engine::Toggle* ExtraEasyToggle = nullptr;
    engine::Toggle* EasyToggle = nullptr;
    engine::Toggle* NormalToggle = nullptr;
    engine::Toggle* HardToggle = nullptr;
    engine::Toggle* ExtraHardToggle = nullptr;

  protected:
    void Start() override;

  private:
    std::array<engine::Toggle*, 5> Toggles() const;
};
