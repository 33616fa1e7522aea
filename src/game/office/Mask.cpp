/*
 * Restarts the mask's sound on each tap that arrives while the camera panel is not active.
 */
#include "game/office/Mask.h"

#include "game/office/PlayFromStart.h"

void Mask::Awake() {
    AudioSource = OrOwn(AudioSource);
    Button = OrOwn(Button);
    if (Button) Button->Bind([this] { OnTap(); });
}

void Mask::OnTap() {
    if (CameraPanel && CameraPanel->activeInHierarchy()) return;
    PlayFromStart(AudioSource);
}
