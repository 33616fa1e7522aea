#pragma once
// Bert walks from "1-A" towards both office doors and attacks from either of them, unless the player
// is hiding in the closet when his wait at the door ends; then he steps away at once.
//
//   Bert bert(host);            // set-up for Parameters::CurrentNight; his routines run on host
//   Bert::Position();           // where he stands; Bert::PositionChanged() / Bert::Attack() announce him
#include <string_view>

#include "engine/core/Component.h"
#include "game/enemies/WalkingEnemy.h"

class Bert : public AttackingEnemy<Bert> {
  public:
    static constexpr std::string_view Name = "Bert";

    explicit Bert(engine::Component& host);
    // Bert listens to no device, so there is nothing to undo.
    void Teardown() {}

    const MoveBounds& moveBounds() const { return bounds_; }
    float attackTime() const { return AttackTime.seconds; }

  private:
    void RegularNightSetup(engine::Component& host);
    void EndlessNightmareSetup(engine::Component& host);
    void CustomNightmareSetup(engine::Component& host);
    engine::Routine PositionChanger();

    MoveBounds bounds_;
};
