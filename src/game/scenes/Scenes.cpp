#include "game/scenes/Scenes.h"

void RegisterScenes() {
    RegisterMainMenuScene();
    RegisterDemoScene();
}
