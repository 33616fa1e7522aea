/*
 * Sends Muskduck over three links, with no attack and no report to the night. A set-up starts the
 * walk from "2-B" or, when he stays out, parks him in Unknown.
 */
#include "game/enemies/Muskduck.h"

#include "game/profile/CustomNightmareRoster.h"

Muskduck::Muskduck(engine::Component& host)
    : WalkingEnemy({
          {Rooms::B_2, Rooms::A_2, 3},
          {Rooms::B_3, Rooms::OfficeRight, 3},
          {Rooms::A_2, Rooms::OfficeRight, 3},
      }) {
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(host); }, [&] { EndlessNightmareSetup(host); },
        [&] { CustomNightmareSetup(host); });
}

void Muskduck::RegularNightSetup(engine::Component& host) {
    // The room is static and outlives the night, so staying out has to overwrite it.
    if (Parameters::CurrentNight >= 3)
        StartWalking(host);
    else
        PlaceAt(Rooms::Unknown);
}

void Muskduck::EndlessNightmareSetup(engine::Component& host) {
    StartWalking(host);
}

void Muskduck::CustomNightmareSetup(engine::Component& host) {
    if (CustomNightmareRoster::IsMuskduckEnabled())
        StartWalking(host);
    else
        PlaceAt(Rooms::Unknown);
}

void Muskduck::StartWalking(engine::Component& host) {
    PlaceAt(Rooms::B_2);
    host.StartCoroutine(PositionChanger());
}

engine::Routine Muskduck::PositionChanger() {
    while (true) {
        co_await engine::Wait(engine::Random::Range(15.0f, 20.0f));
        // From "2-B" the only link leads to "2-A"; from there "2-B" and OfficeRight are equally
        // likely.
        Move();
    }
}
