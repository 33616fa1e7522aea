#pragma once
// Ronald wanders the camera rooms at a slow, fixed pace; his graph has no office door. The alarm is
// what brings him to the office: when it starts ringing he stands at once at one of the two doors,
// drawn at random, and attacks when his attack wait ends, whether or not the player hides. Switching
// the alarm off sends him to "3-A" (from the left door) or "3-B" and restarts his walk.
//
//   Ronald ronald(host);        // set-up for Parameters::CurrentNight; routines on host
//   Ronald::Position();         // Ronald::PositionChanged() / Ronald::Attack() announce him
//   ronald.Teardown();          // stops listening to the alarm
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/enemies/WalkingEnemy.h"

class Ronald : public AttackingEnemy<Ronald> {
  public:
    static constexpr std::string_view Name = "Ronald";

    explicit Ronald(engine::Component& host);
    void Teardown();

    // The alarm's handlers.
    void OnAlarm();
    void OffAlarm();

    float attackTime() const { return AttackTime.seconds; }

  private:
    void RegularNightSetup();
    void EndlessNightmareSetup();
    void CustomNightmareSetup();
    // What every set-up that lets him walk does last.
    void StartWalking();
    engine::Routine PositionChanger();
    engine::Routine AlarmAttack();

    // Kept because the alarm's handlers start and stop his routines later in the night.
    engine::Component& behaviour;
    engine::RoutineHandle PositionChangerHandle;
    engine::RoutineHandle AlarmAttackHandle;
    engine::Subscription onAlarmSubscription_;
    engine::Subscription offAlarmSubscription_;
};
