#pragma once
// Muskduck is harmless: from night 3 on he wanders from "2-B" over a small graph, shows up on the
// cameras and at the right door, and never attacks.
#include <string_view>

#include "engine/core/Component.h"
#include "game/enemies/WalkingEnemy.h"

class Muskduck : public WalkingEnemy<Muskduck> {
  public:
    static constexpr std::string_view Name = "Muskduck";

    explicit Muskduck(engine::Component& host);
    void Teardown() {}

  private:
    void RegularNightSetup(engine::Component& host);
    void EndlessNightmareSetup(engine::Component& host);
    void CustomNightmareSetup(engine::Component& host);
    void StartWalking(engine::Component& host);
    engine::Routine PositionChanger();
};
