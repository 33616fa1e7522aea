/*
 * Runs the Register function of each scene and of the newspapers; call it before loading any by
 * name.
 */
#include "game/scenes/Scenes.h"

void RegisterScenes() {
    RegisterMainMenuScene();
    RegisterGameScene();
    RegisterVideoScene();
    RegisterDemoScene();
    RegisterMiniGame1Scene();
    RegisterMiniGame2Scene();
    RegisterMiniGame3Scene();
    RegisterInformationScene();
    RegisterCustomNightmareScene();
    RegisterSettingsScene();
    RegisterNewspapers();
}
