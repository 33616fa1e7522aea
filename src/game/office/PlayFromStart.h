#pragma once
// Plays a source's own clip from its beginning, whatever state it was left in (playing, paused or
// stopped part-way), without cutting its one-shots short.
#include "engine/audio/AudioSource.h"

inline void PlayFromStart(engine::AudioSource* source) {
    if (!source) return;
    source->SetTime(0);
    source->Play();
}
