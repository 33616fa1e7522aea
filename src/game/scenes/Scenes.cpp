#include "game/scenes/Scenes.h"

void RegisterScenes() {
    RegisterMainMenuScene();
    RegisterGameScene();
    RegisterVideoScene();
    RegisterDemoScene();
    RegisterInformationScene();
    RegisterCustomNightmareScene();
    RegisterSettingsScene();
    RegisterNewspapers();
}
