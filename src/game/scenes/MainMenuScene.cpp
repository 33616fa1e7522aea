// "MainMenu": a stand-in title screen until the menus are built, so that every way back to the
// menu (a won or lost night, the pause menu's home button) lands somewhere real.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/Scenes.h"

void RegisterMainMenuScene() {
    engine::SceneManager::Register("MainMenu", [](engine::Scene& scene) { scene.Create("MainMenu"); });
}
