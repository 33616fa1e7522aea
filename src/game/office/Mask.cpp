#include "game/office/Mask.h"

#include "game/office/PlayFromStart.h"

void Mask::OnTap() {
    if (CameraPanel && CameraPanel->activeInHierarchy()) return;
    PlayFromStart(AudioSource);
}
