#include "game/office/Ambient.h"

#include "engine/core/Random.h"

engine::Routine Ambient::AmbientSounds() {
    while (true) {
        co_await engine::Wait(engine::Random::Range(25.0f, 40.0f));
        // A scene without clips stays silent rather than picking from nothing.
        if (clips.empty() || !m_AudioSource) continue;
        m_AudioSource->SetClip(clips[std::size_t(engine::Random::Range(0, int(clips.size())))]);
        m_AudioSource->SetTime(0);
        m_AudioSource->Play();
    }
}
