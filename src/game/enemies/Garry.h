#pragma once
// Garry attacks from the right office door and from camera "3-A", whether or not the player hides.
// The call button sends him back to "2-A" at any moment of the night (CallJerry).
//
//   Garry garry(host);          // set-up for Parameters::CurrentNight; routines on host
//   garry.Teardown();           // stops answering the call button
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/enemies/WalkingEnemy.h"

class Garry : public AttackingEnemy<Garry> {
  public:
    static constexpr std::string_view Name = "Garry";

    explicit Garry(engine::Component& host);
    void Teardown();

    // The call button's answer: straight to "2-A", announced even when he is there already. The walk
    // in progress is not touched; its next step starts from "2-A".
    void CallJerry();

    const MoveBounds& moveBounds() const { return bounds_; }
    float attackTime() const { return AttackTime.seconds; }

  private:
    void RegularNightSetup(engine::Component& host);
    void EndlessNightmareSetup(engine::Component& host);
    void CustomNightmareSetup(engine::Component& host);
    // What every set-up that lets him walk does before the walk starts.
    void StartWalking(engine::Component& host);
    engine::Routine PositionChanger();

    MoveBounds bounds_;
    engine::Subscription callSubscription_;
};
