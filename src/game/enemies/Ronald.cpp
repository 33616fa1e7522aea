/*
 * Runs Ronald as two routines: PositionChanger takes random steps over the room graph, and
 * AlarmAttack waits once and then strikes. The alarm handlers swap one for the other through the
 * stored handles and move him with SetRoom, since no link in his graph touches an office door. The
 * set-ups choose his room, ghost state and attack wait before StartWalking begins the walk.
 */
#include "game/enemies/Ronald.h"

#include "game/enemies/OfficeSignals.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {
constexpr std::string_view kBrokenBody = "2-A";
}  // namespace

Ronald::Ronald(engine::Component& host)
    : AttackingEnemy({
          {Rooms::A_1, Rooms::A_2, 1},
          {Rooms::B_2, Rooms::A_2, 1},
          {Rooms::B_3, Rooms::A_2, 1},
          {Rooms::B_4, Rooms::A_2, 1},
          {Rooms::A_4, Rooms::A_2, 1},
          {Rooms::A_2, Rooms::A_3, 1},
          {Rooms::B_2, Rooms::A_3, 1},
      }),
      behaviour(host) {
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(); }, [&] { EndlessNightmareSetup(); },
        [&] { CustomNightmareSetup(); });
}

void Ronald::Teardown() {
    onAlarmSubscription_.Reset();
    offAlarmSubscription_.Reset();
}

void Ronald::RegularNightSetup() {
    const float d = float(Parameters::SelectedDifficulty);
    AttackTime = engine::Wait(6.0f - 0.2f * d);
    PlaceAt(Rooms::A_1);
    SetGhost(Parameters::CurrentNight >= 5, kBrokenBody);
    StartWalking();
}

void Ronald::EndlessNightmareSetup() {
    const float d = float(Parameters::SelectedDifficulty);
    // Difficulty 2 gives 6.4 seconds here, against 5.6 on a regular night.
    AttackTime = engine::Wait(7.0f - 0.3f * d);
    PlaceAt(Rooms::A_1);
    SetGhost(true, {});
    StartWalking();
}

void Ronald::CustomNightmareSetup() {
    if (!CustomNightmareRoster::IsRonaldEnabled()) {
        LeaveOutTonight();
        return;
    }
    PlaceAt(Rooms::A_1);
    SetGhost(CustomNightmareRoster::IsRonaldGhost(), kBrokenBody);
    const int c = CustomNightmareRoster::RonaldDifficulty();
    if (c == 0) return;  // stands in "1-A" all night; the alarm does not ring either
    AttackTime = engine::Wait(7.0f - 0.1f * float(c));
    StartWalking();
}

void Ronald::StartWalking() {
    onAlarmSubscription_ = OfficeSignals::AlarmTurnOn.Subscribe([this] { OnAlarm(); });
    offAlarmSubscription_ = OfficeSignals::AlarmTurnOff.Subscribe([this] { OffAlarm(); });
    PositionChangerHandle = behaviour.StartCoroutine(PositionChanger());
}

engine::Routine Ronald::PositionChanger() {
    while (true) {
        // The pause comes before the step, so a walk restarted by OffAlarm makes no move for at
        // least 15 seconds.
        co_await engine::Wait(engine::Random::Range(15.0f, 30.0f));
        Move();
    }
}

void Ronald::OnAlarm() {
    behaviour.StopCoroutine(PositionChangerHandle);
    // A second ring without a switch-off in between starts a second attack; only the newer one can
    // be cancelled, as only its handle is kept.
    AlarmAttackHandle = behaviour.StartCoroutine(AlarmAttack());
    // The draw is 0 or 1, so each door has an even chance.
    SetRoom(engine::Random::Range(0, 2) == 0 ? Rooms::OfficeLeft : Rooms::OfficeRight);
}

void Ronald::OffAlarm() {
    PositionChangerHandle = behaviour.StartCoroutine(PositionChanger());
    behaviour.StopCoroutine(AlarmAttackHandle);
    // Anywhere but the left door leads to "3-B", from where his only link goes to "2-A".
    SetRoom(IsAt(Rooms::OfficeLeft) ? Rooms::A_3 : Rooms::B_3);
}

engine::Routine Ronald::AlarmAttack() {
    co_await AttackTime;
    // With no night report the result is false, and the attack is raised without the extra half
    // second.
    const bool caughtHiding = night && night->Lose(Name);
    if (caughtHiding) co_await engine::Wait(0.5f);
    RaiseAttack();
}
