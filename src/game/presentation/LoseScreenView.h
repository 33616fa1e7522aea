#pragma once
// The lose screen says who got the player: the attacker whose attack ended the night, as the night
// controller took it.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class LoseScreenView : public engine::Component {
  public:
    engine::Text* CaughtBy = nullptr;
    std::string caughtByText = "{0}";  // "{0} got you": {0} is the enemy's name

  protected:
    void OnEnable() override;
};
