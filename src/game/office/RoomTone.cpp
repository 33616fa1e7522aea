/*
 * Start loops the tone on one source and runs a coroutine that drops single creaks on another.
 */
#include "game/office/RoomTone.h"

#include "engine/audio/AudioSource.h"

void RoomTone::Awake() {
    bed = OrOwn(bed);
}

void RoomTone::Start() {
    if (bed && tone) {
        bed->useUnscaledTime = true;
        bed->SetClip(tone);
        bed->SetLoop(true);
        bed->Play();
    }
    // Checked once here: creaks added after Start begin no coroutine, and the index draw in Creaks
    // needs a non-empty list.
    if (creakSource && !creaks.empty()) StartCoroutine(Creaks());
}

engine::Routine RoomTone::Creaks() {
    while (true) {
        co_await engine::Wait(random_.Range(minCreakSeconds, maxCreakSeconds));
        const auto& clip = creaks[std::size_t(random_.Range(0, int(creaks.size())))];
        creakSource->SetPanStereo(random_.Range(-0.8f, 0.8f));
        creakSource->PlayOneShot(clip, random_.Range(0.45f, 1.0f));
    }
}
