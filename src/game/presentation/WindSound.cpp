/*
 * Checks the music source's pitch every frame and starts or stops the ratchet only when its state
 * disagrees, so a playing sound is not restarted.
 */
#include "game/presentation/WindSound.h"

#include "engine/audio/AudioSource.h"
#include "game/office/PollyMusicBox.h"

void WindSound::Awake() {
    audioSource = OrOwn(audioSource);
}

void WindSound::Update() {
    if (!music || !audioSource) return;
    const bool winding = music->pitch() == PollyMusicBox::WindPitch;
    if (winding && !audioSource->isPlaying()) audioSource->Play();
    if (!winding && audioSource->isPlaying()) audioSource->Stop();
}
