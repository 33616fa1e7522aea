#include "game/menus/MainMenuAnimation.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void MainMenuAnimation::Start() {
    AudioSource = OrOwn(AudioSource);
    // A clip that did not load, or one of no length, would make the loop spin without a sound.
    std::erase_if(Clips, [](const engine::AudioClipRef& c) { return !c || c->length() <= 0; });
    if (!AudioSource || Clips.empty()) {
        engine::Log::Warning("The main menu has no sounds to play: its sound loop stays silent");
        return;
    }
    StartCoroutine(Loop());
}

engine::Routine MainMenuAnimation::Loop() {
    while (true) {
        const auto& clip = Clips[std::size_t(engine::Random::Range(0, int(Clips.size())))];
        AudioSource->PlayOneShot(clip);
        co_await engine::Wait(clip->length());
    }
}
