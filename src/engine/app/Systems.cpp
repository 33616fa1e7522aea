#include "engine/app/Systems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/UiSystems.h"

namespace engine {

void InstallSystems() {
    ui::InstallUiSystems();
    audio::InstallAudioSystems();
}

}  // namespace engine
