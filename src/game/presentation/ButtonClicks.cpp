/*
 * Plays one shared click through a single subscription; clip and volume are read at each click, so
 * both may be set after Awake.
 */
#include "game/presentation/ButtonClicks.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Selectable.h"

void ButtonClicks::Awake() {
    audioSource = OrOwn(audioSource);
    if (audioSource) audioSource->useUnscaledTime = true;
    clicked_ = engine::Selectable::anyClicked.Subscribe([this] {
        if (audioSource && click) audioSource->PlayOneShot(click, volume);
    });
}
