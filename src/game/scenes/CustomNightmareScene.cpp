// "CustomNightmareSettings": the Custom Nightmare put together. A row for each of Bert, Ronald,
// Polly and Garry (on, ghost, difficulty 0 to 25), a switch for Muskduck, the hint of the hard mode
// while difficulties above 20 are locked (a note once they are open), Start and Back.
//
// Control names: "Bert/EnabledToggle", "Bert/GhostToggle", "Bert/DifficultySlider" (and so on),
// "Muskduck", "StartNight", "Back".
#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/menus/AnimatronicSettings.h"
#include "game/menus/CustomNightmareSettingsController.h"
#include "game/menus/MenuNavigation.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using namespace scenekit;
using namespace menukit;

constexpr float kMaxDifficulty = 25;

void Row(Scene& scene, const char* enemy, float y) {
    GameObject& row = Panel(scene, enemy, nullptr, {960, y}, {1640, 120}, PanelColor());
    row.GetComponent<engine::Image>()->raycastTarget = false;
    // The row is named after the enemy's own name, which its stored settings use; its label is the
    // name in the player's language.
    auto& name =
        Text(scene, "Name", &row, {"Enemies", enemy}, {150, 60}, {260, 80}, 42, engine::TextAlignment::Left);
    name.font = "Bold";
    name.color = Ink();
    CheckBox(scene, "EnabledToggle", &row, {"General", "enabled"}, {420, 60}, {260, 96});
    CheckBox(scene, "GhostToggle", &row, {"General", "ghost"}, {710, 60}, {280, 96});
    Bar(scene, "DifficultySlider", &row, {1150, 60}, {520, 80}, 0, kMaxDifficulty, true);
    auto& value = Label(scene, "DifficultyText", &row, "0", {1490, 60}, {110, 80}, 44);
    value.color = Ink();
    auto& lock = Picture(scene, "LockImage", &row, "Images/Menu/lock", {1580, 60}, {56, 56});
    lock.GetComponent<engine::Image>()->raycastTarget = false;
    row.AddComponent<AnimatronicSettings>();
}

void Build(Scene& scene) {
    GameObject& screen = scene.Create("CustomNightmareSettings");
    Backdrop(scene, {"General", "custom_nightmare"});

    float y = 220;
    for (const char* enemy : {"Bert", "Ronald", "Polly", "Garry"}) {
        Row(scene, enemy, y);
        y += 136;
    }
    auto& controller = screen.AddComponent<CustomNightmareSettingsController>();
    controller.MuskduckEnabledToggle =
        &CheckBox(scene, "Muskduck", nullptr, {"Menu", "muskduck_on"}, {560, 780}, {840, 96});
    const std::string limit = std::to_string(CustomNightmareRoster::HardModeLimit);
    auto& hint =
        Text(scene, "HardModeHint", nullptr, {"Menu", "hard_mode_hint", {limit}}, {960, 880}, {1640, 80}, 30);
    controller.HardModeHint = &hint.gameObject();
    auto& open =
        Text(scene, "HardModeOpen", nullptr, {"Menu", "hard_mode_open", {limit}}, {960, 880}, {1640, 80}, 30);
    controller.HardModeUnlocked = &open.gameObject();

    controller.BackButton = &TextButton(scene, "Back", nullptr, {"General", "back"}, {300, 1000}, {400, 100});
    controller.StartButton =
        &TextButton(scene, "StartNight", nullptr, {"General", "play"}, {1620, 1000}, {400, 100});

    MenuSound(scene);
    controller.navigation = &Fill(scene, "Navigation", nullptr).AddComponent<MenuNavigation>();
}

}  // namespace

void RegisterCustomNightmareScene() {
    engine::SceneManager::Register("CustomNightmareSettings", Build);
}
