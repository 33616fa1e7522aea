/*
 * Turns enemy moves into one-shot sounds. Awake subscribes to four enemies, pairing each with a
 * clip, and Heard picks the side and loudness from the room entered.
 */
#include "game/presentation/DoorCues.h"

#include "engine/audio/AudioSource.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/Ronald.h"

void DoorCues::Awake() {
    auto on = [this](auto& event, const engine::AudioClipRef& clip) {
        // The clip is captured by reference to this object's field, so one assigned after Awake is
        // still heard.
        moves_.push_back(event.Subscribe(
            [this, &clip](std::string_view from, std::string_view to) { Heard(clip, from, to); }));
    };
    on(Bert::PositionChanged(), steps);
    on(Ronald::PositionChanged(), steps);
    on(Garry::PositionChanged(), scrape);
    on(Muskduck::PositionChanged(), thump);
}

void DoorCues::Heard(const engine::AudioClipRef& clip, std::string_view from, std::string_view to) {
    // A call-back to where he already is makes no sound.
    if (!clip || from == to) return;
    const bool door = to == "OfficeLeft" || to == "OfficeRight";
    // Entering "3-A" plays left at nearVolume and "OfficeRight" plays right at doorVolume; other
    // rooms leave no side and stay silent.
    engine::AudioSource* side = to == "OfficeLeft" || to == "3-A"    ? left
                                : to == "OfficeRight" || to == "3-B" ? right
                                                                     : nullptr;
    if (side) side->PlayOneShot(clip, door ? doorVolume : nearVolume);
}
