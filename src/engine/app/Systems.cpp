/*
 * Delegates to each subsystem's own install function in a fixed order: UI, then tweens, contacts
 * and audio.
 */
#include "engine/app/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystems.h"

namespace engine {

void InstallSystems() {
    ui::InstallUiSystems();
    Tween::InstallSystem();
    Contacts::InstallSystem();
    audio::InstallAudioSystems();
}

}  // namespace engine
