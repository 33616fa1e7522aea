#include "game/enemies/Garry.h"

#include "game/enemies/OfficeSignals.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {
constexpr std::string_view kBrokenBody = "4-C";

bool InAttackRoom(Rooms room) {
    return room == Rooms::OfficeRight || room == Rooms::A_3;
}
}  // namespace

Garry::Garry(engine::Component& host)
    : AttackingEnemy({
          {Rooms::A_1, Rooms::A_2, 1},
          {Rooms::B_2, Rooms::A_2, 1},
          {Rooms::B_4, Rooms::A_2, 1},
          {Rooms::B_3, Rooms::A_2, 1},
          {Rooms::B_2, Rooms::C_4, 1},
          {Rooms::A_2, Rooms::OfficeRight, 2},
      }) {
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(host); }, [&] { EndlessNightmareSetup(host); },
        [&] { CustomNightmareSetup(host); });
}

void Garry::Teardown() {
    callSubscription_.Reset();
}

void Garry::RegularNightSetup(engine::Component& host) {
    const float d = float(Parameters::SelectedDifficulty);
    AttackTime = engine::Wait(10.5f - 0.2f * d);
    bounds_ = {25.0f - d, 30.0f - d};
    PlaceAt(Rooms::A_1);
    SetGhost(Parameters::CurrentNight >= 6, kBrokenBody);
    StartWalking(host);
}

void Garry::EndlessNightmareSetup(engine::Component& host) {
    // The endless attack wait follows the stored Custom Nightmare difficulty, not the selected one.
    const float c = float(CustomNightmareRoster::GarryDifficulty());
    AttackTime = engine::Wait(10.5f - 0.1f * c);
    bounds_ = {28.0f, 33.0f};
    PlaceAt(Rooms::A_1);
    SetGhost(true, {});
    StartWalking(host);
    host.StartCoroutine(bounds_.EndlessNightmareDifficultyUpdator(28.0f, 33.0f));
}

void Garry::CustomNightmareSetup(engine::Component& host) {
    if (!CustomNightmareRoster::IsGarryEnabled()) {
        LeaveOutTonight();
        return;
    }
    PlaceAt(Rooms::A_1);
    SetGhost(CustomNightmareRoster::IsGarryGhost(), kBrokenBody);
    const int c = CustomNightmareRoster::GarryDifficulty();
    if (c == 0) return;  // stands in "1-A" all night and ignores the call button
    AttackTime = engine::Wait(10.5f - 0.1f * float(c));
    bounds_ = {30.0f - 0.5f * float(c), 35.0f - 0.5f * float(c)};
    StartWalking(host);
}

void Garry::StartWalking(engine::Component& host) {
    callSubscription_ = OfficeSignals::CallGarry.Subscribe([this] { CallJerry(); });
    // The way through "3-A" opens at Normal and harder, by the selected difficulty in every mode.
    if (Parameters::SelectedDifficulty >= Difficulty::Normal) AddEdge({Rooms::A_2, Rooms::A_3, 2});
    host.StartCoroutine(PositionChanger());
}

void Garry::CallJerry() {
    SetRoom(Rooms::A_2);
}

engine::Routine Garry::PositionChanger() {
    while (true) {
        co_await bounds_.Next();
        Move();
        while (!InAttackRoom(CurrentRoom)) {
            co_await bounds_.Next();
            Move();
        }
        co_await AttackTime;
        // Called back in the meantime: no attack, and a full attack wait before he walks again.
        if (InAttackRoom(CurrentRoom)) {
            const bool caughtHiding = night && night->Lose(Name);
            if (caughtHiding) co_await engine::Wait(0.5f);
            RaiseAttack();
        }
        co_await AttackTime;
    }
}
