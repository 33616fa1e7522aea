/*
 * Walks Bert over a fixed graph of room links, with timing chosen once per night. A set-up that
 * lets him walk fixes his room, ghost state, attack wait and step bounds before it starts
 * PositionChanger on host, so the routine finds them ready. That routine alternates one random
 * step with one wait, using AttackTime at an office door and bounds_ elsewhere.
 */
#include "game/enemies/Bert.h"

#include "game/enemies/OfficeSignals.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {
constexpr std::string_view kBrokenBody = "2-B";

bool AtADoor(Rooms room) {
    return room == Rooms::OfficeLeft || room == Rooms::OfficeRight;
}
}  // namespace

Bert::Bert(engine::Component& host)
    : AttackingEnemy({
          {Rooms::A_1, Rooms::A_2, 1},
          {Rooms::B_2, Rooms::A_2, 1},
          {Rooms::A_2, Rooms::A_3, 1},
          {Rooms::A_3, Rooms::OfficeLeft, 1},
          {Rooms::B_3, Rooms::A_2, 2},
          {Rooms::B_3, Rooms::OfficeRight, 3},
          {Rooms::A_2, Rooms::OfficeRight, 3},
      }) {
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(host); }, [&] { EndlessNightmareSetup(host); },
        [&] { CustomNightmareSetup(host); });
}

void Bert::RegularNightSetup(engine::Component& host) {
    const float d = float(Parameters::SelectedDifficulty);
    AttackTime = engine::Wait(5.5f - 0.1f * d);
    // At a selected difficulty of 2 the bounds are 20 to 25, and the attack wait above is 5.3
    // seconds.
    bounds_ = {22.0f - d, 27.0f - d};
    PlaceAt(Rooms::A_1);
    SetGhost(Parameters::CurrentNight >= 4, kBrokenBody);
    host.StartCoroutine(PositionChanger());
}

void Bert::EndlessNightmareSetup(engine::Component& host) {
    const float d = float(Parameters::SelectedDifficulty);
    AttackTime = engine::Wait(6.0f - 0.2f * d);
    bounds_ = {28.0f, 33.0f};
    PlaceAt(Rooms::A_1);
    // A ghost, but with no broken body on any camera.
    SetGhost(true, {});
    host.StartCoroutine(PositionChanger());
    host.StartCoroutine(bounds_.EndlessNightmareDifficultyUpdator(28.0f, 33.0f));
}

void Bert::CustomNightmareSetup(engine::Component& host) {
    if (!CustomNightmareRoster::IsBertEnabled()) {
        LeaveOutTonight();
        return;
    }
    SetGhost(CustomNightmareRoster::IsBertGhost(), kBrokenBody);
    PlaceAt(Rooms::A_1);
    const int c = CustomNightmareRoster::BertDifficulty();
    if (c == 0) return;  // stands in "1-A" all night
    AttackTime = engine::Wait(6.0f - 0.1f * float(c));
    // Difficulty 10 gives bounds of 23 to 28 and an attack wait of 5 seconds.
    bounds_ = {28.0f - 0.5f * float(c), 33.0f - 0.5f * float(c)};
    host.StartCoroutine(PositionChanger());
}

engine::Routine Bert::PositionChanger() {
    // Delays the first step only; later pauses come from AttackTime or bounds_.
    co_await engine::Wait(engine::Random::Range(15.0f, 20.0f));
    while (true) {
        Move();
        // Before night 3 walking can bring him only to the left door, since both links to
        // OfficeRight open on night 3.
        if (AtADoor(CurrentRoom)) {
            co_await AttackTime;
            // Only the closet at this moment counts; a hiding player sends him straight back.
            if (OfficeSignals::hidden) continue;
            RaiseAttack();
            if (night) night->Lose(Name);
            co_return;  // he stays at the door
        }
        co_await bounds_.Next();
    }
}
