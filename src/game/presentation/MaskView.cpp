/*
 * Matches the overlay to the mask sound, switching it only on a change.
 */
#include "game/presentation/MaskView.h"

#include "engine/audio/AudioSource.h"

void MaskView::Update() {
    if (!maskSound || !Worn) return;
    const bool worn = maskSound->isPlaying();
    if (Worn->activeSelf() != worn) Worn->SetActive(worn);
}
