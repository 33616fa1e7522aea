#pragma once
// Every scene the game can load, registered by name with the engine's SceneManager.
// Each scene's builder lives in its own file here; add its Register call to RegisterScenes.

void RegisterScenes();

// Builders, one per scene name.
void RegisterMainMenuScene();
void RegisterGameScene();
void RegisterVideoScene();
void RegisterDemoScene();
void RegisterMiniGame1Scene();
void RegisterMiniGame2Scene();
void RegisterMiniGame3Scene();
void RegisterInformationScene();
void RegisterCustomNightmareScene();
void RegisterSettingsScene();
// The main menu's newspapers, "Prefabs/Newspaper/1" to "/8".
void RegisterNewspapers();
