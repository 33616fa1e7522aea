// "MainMenu": a plain title screen that stands until the newspaper menu is built, so that every way
// back to the menu (a won or lost night, the pause menu's home button) lands somewhere playable.
// It offers the open nights, the two nightmares once night 7 is won, and the five difficulties.
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/night/Parameters.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

void Play(int night) {
    Parameters::CurrentNight = night;
    engine::SceneManager::LoadScene("Game");
}

void Build(engine::Scene& scene) {
    using namespace scenekit;
    scene.Create("MainMenu");
    Panel(scene, "Background", nullptr, {960, 540}, {1920, 1080}, Shade(0.04f));
    Picture(scene, "Title", nullptr, "Images/Menu/title", {960, 540}, {1920, 1080})
        .GetComponent<engine::Image>()->raycastTarget = false;
    // A dim band under the buttons keeps them readable over the lower part of the art.
    Panel(scene, "ButtonBand", nullptr, {960, 860}, {1920, 440}, Shade(0.02f, 0.78f))
        .GetComponent<engine::Image>()->raycastTarget = false;

    const int open = Parameters::MaxCompletedNight() + 1;
    for (int night = 1; night <= 7; ++night) {
        auto& b = Button(scene, "Night" + std::to_string(night), nullptr, "Night " + std::to_string(night),
                         {300.0f + 220.0f * float(night - 1), 700}, {200, 90}, [night] { Play(night); });
        b.interactable = night <= open;
    }
    Button(scene, "EndlessNightmare", nullptr, "Endless Nightmare", {700, 820}, {500, 90}, [] { Play(8); })
        .interactable = Parameters::EndlessNightmareUnlocked();
    Button(scene, "CustomNightmare", nullptr, "Custom Nightmare", {1220, 820}, {500, 90}, [] { Play(9); })
        .interactable = Parameters::CustomNightmareUnlocked();

    auto& chosen = Label(scene, "DifficultyText", nullptr, "", {960, 920}, {900, 50}, 34);
    auto show = [&chosen] {
        chosen.SetText(std::string("Difficulty: ") + std::string(ToString(Parameters::SelectedDifficulty)));
    };
    show();
    for (int d = 0; d <= 4; ++d) {
        const auto difficulty = static_cast<Difficulty>(d);
        Button(scene, std::string(ToString(difficulty)), nullptr, std::string(ToString(difficulty)),
               {520.0f + 220.0f * float(d), 1000}, {200, 70}, [difficulty, show] {
                   Parameters::SelectedDifficulty = difficulty;
                   show();
               });
    }
}

}  // namespace

void RegisterMainMenuScene() { engine::SceneManager::Register("MainMenu", Build); }
