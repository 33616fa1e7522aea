// "MainMenu": the hub. The title art with a band of buttons: the seven nights, the Endless and the
// Custom Nightmare (locked ones dimmed, with a padlock and what opens them), the information screen
// and, on the desktop, Quit. The gear at the top left slides out the settings drawer: difficulty,
// language and the way to the full settings screen. A night's newspaper lies over the menu in
// "NewspaperParrent" until it is closed.
//
// Control names: "Night1" … "Night7", "EndlessNightmare", "CustomNightmare", "Information", "Quit",
// "SettingsButton", the drawer's "ExtraEasy" … "ExtraHard", "Language0" … "Language4" and
// "MoreSettings". Keys: arrows and Return move and press, Escape closes the paper or the drawer.
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "game/menus/DifficultySettings.h"
#include "game/menus/LanguageChooser.h"
#include "game/menus/LanguageSettings.h"
#include "game/menus/MainMenuAnimation.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigation.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using namespace scenekit;
using namespace menukit;

constexpr const char* kDifficultyKeys[] = {"extra_easy", "easy", "normal", "hard", "extra_hard"};
constexpr const char* kDifficultyNames[] = {"ExtraEasy", "Easy", "Normal", "Hard", "ExtraHard"};

struct Drawer {
    engine::RectTransform* panel;
    LanguageSettings* languages;
};

Drawer BuildDrawer(Scene& scene, GameObject& menu, MainMenuController& controller) {
    // Anchored so that x -930 puts its right edge on the canvas's left edge and -345 brings it out.
    GameObject& panel = Panel(scene, "SettingsPanel", nullptr, {0, 0}, {585, 1080}, PanelColor());
    auto* rt = panel.GetComponent<engine::RectTransform>();
    rt->SetAnchor({930.0f / 1920.0f, 0.5f});
    rt->pivot = {1, 0.5f};
    rt->anchoredPosition = {MainMenuUI::SettingsUI::kClosedX, 0};
    auto& edge = Panel(scene, "Edge", &panel, {583, 540}, {4, 1080}, Shade(0.3f));
    edge.GetComponent<engine::Image>()->raycastTarget = false;

    Text(scene, "SettingsTitle", &panel, {"General", "settings"}, {330, 70}, {380, 80}, 44);
    Text(scene, "DifficultyTitle", &panel, {"General", "difficulty"}, {292, 165}, {520, 60}, 34,
         engine::TextAlignment::Left);
    auto& group = panel.AddComponent<engine::ToggleGroup>();
    auto& difficulty = menu.AddComponent<DifficultySettings>();
    engine::Toggle* toggles[5]{};
    for (int d = 0; d < 5; ++d)
        toggles[d] = &CheckBox(scene, kDifficultyNames[d], &panel, {"Menu", kDifficultyKeys[d]},
                               {292, 235.0f + 86.0f * float(d)}, {520, 78}, &group);
    difficulty.ExtraEasyToggle = toggles[0];
    difficulty.EasyToggle = toggles[1];
    difficulty.NormalToggle = toggles[2];
    difficulty.HardToggle = toggles[3];
    difficulty.ExtraHardToggle = toggles[4];

    Text(scene, "LanguageTitle", &panel, {"General", "language"}, {292, 665}, {520, 60}, 34,
         engine::TextAlignment::Left);
    auto& languages = menu.AddComponent<LanguageSettings>();
    const auto& locales = engine::Localization::AvailableLocales();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        const float x = i % 2 == 0 ? 158.0f : 426.0f;
        const float y = 735.0f + 88.0f * float(i / 2);
        // Each language is named in itself, so it needs no table entry.
        auto& b = Button(scene, "Language" + std::to_string(i), &panel, locales[i].name, {x, y}, {252, 80});
        LabelOf(b).fontSize = 32;
        languages.buttons.push_back(&b);
    }
    controller.MoreSettingsButton =
        &TextButton(scene, "MoreSettings", &panel, {"Menu", "more_settings"}, {292, 1010}, {520, 80});
    return {rt, &languages};
}

// The first start's question, over the whole menu: "Choose your language" in every language, one line
// each, and a button per language named in itself.
LanguageChooser& BuildLanguageChooser(Scene& scene, LanguageSettings& languages) {
    GameObject& o = Panel(scene, "LanguageChooser", nullptr, {960, 540}, {1920, 1080}, Shade(0.04f));
    auto& chooser = o.AddComponent<LanguageChooser>();
    chooser.languages = &languages;
    const auto& locales = engine::Localization::AvailableLocales();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        auto& line = Label(scene, "Ask" + std::to_string(i), &o,
                           engine::Localization::GetStringIn(int(i), "General", "choose_language"),
                           {960, 200.0f + 64.0f * float(i)}, {1400, 60}, i == 0 ? 48.0f : 40.0f);
        line.color = i == 0 ? Ink() : Shade(0.62f);
    }
    Panel(scene, "Rule", &o, {960, 560}, {1100, 4}, Shade(0.36f))
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    const float step = 1660.0f / float(locales.size());
    for (std::size_t i = 0; i < locales.size(); ++i) {
        const engine::Vec2 at{130 + step * (float(i) + 0.5f), 720};
        auto& b = Button(scene, "Choose" + std::to_string(i), &o, locales[i].name, at, {step - 40, 120});
        LabelOf(b).fontSize = 38;
        // The mark of the language chosen: a tick under its name.
        auto& mark =
            Picture(scene, "Chosen", &b.gameObject(), "Images/Menu/check", {(step - 40) / 2, 150}, {48, 48});
        mark.GetComponent<engine::Image>()->raycastTarget = false;
        mark.SetActive(false);
        chooser.buttons.push_back(&b);
    }
    return chooser;
}

void Build(Scene& scene) {
    GameObject& menu = scene.Create("MainMenu");
    Panel(scene, "Background", nullptr, kWholeScreen.at, kWholeScreen.size, Shade(0.04f));
    Still(scene, "Title", nullptr, {"Images/Menu/title", kWholeScreen.at, kWholeScreen.size});
    // A dim band under the buttons keeps them readable over the lower part of the art.
    Panel(scene, "ButtonBand", nullptr, {960, 840}, {1920, 480}, Shade(0.02f, 0.8f))
        .GetComponent<engine::Image>()
        ->raycastTarget = false;

    auto& controller = menu.AddComponent<MainMenuController>();
    for (int night = 1; night <= 7; ++night) {
        auto& b = TextButton(scene, "Night" + std::to_string(night), nullptr,
                             {"General", "night", {std::to_string(night)}},
                             {300.0f + 220.0f * float(night - 1), 700}, {204, 116});
        Lock(scene, b, {"Menu", "locked_night", {std::to_string(night - 1)}});
        controller.buttons.push_back(&b);
    }
    auto& endless = TextButton(scene, "EndlessNightmare", nullptr, {"General", "endless_nightmare"},
                               {700, 845}, {500, 116});
    Lock(scene, endless, {"Menu", "locked_nightmare"});
    controller.EndlessNightmareButton = &endless;
    auto& custom = TextButton(scene, "CustomNightmare", nullptr, {"General", "custom_nightmare"}, {1220, 845},
                              {500, 116});
    Lock(scene, custom, {"Menu", "locked_nightmare"});
    controller.CustomNightmareButton = &custom;
    // Information takes the middle where the program cannot quit.
    const float informationX = engine::Application::canQuit() ? 700.0f : 960.0f;
    controller.InformationButton = &TextButton(scene, "Information", nullptr, {"General", "information"},
                                               {informationX, 985}, {500, 96});
    QuitButton(scene, {1220, 985}, {500, 96});

    auto& ui = menu.AddComponent<MainMenuUI>();
    controller.ui = &ui;
    const Drawer drawer = BuildDrawer(scene, menu, controller);
    ui.SettingsPanel = drawer.panel;
    // The gear lies over the drawer: it opens it and, from inside it, closes it again.
    auto& gear = Button(scene, "SettingsButton", nullptr, "", {72, 72}, {112, 112});
    auto* gearImage = gear.gameObject().GetComponent<engine::Image>();
    gearImage->sprite = engine::Resources::LoadSprite("Images/Menu/gear");
    gearImage->color = engine::Color::White();
    ui.SettingsButton = gear.gameObject().GetComponent<engine::RectTransform>();
    // The open newspaper lies over everything, the drawer and the gear included.
    controller.NewspaperParrent = &Fill(scene, "NewspaperParrent", nullptr);

    MenuSound(scene);

    LanguageChooser& chooser = BuildLanguageChooser(scene, *drawer.languages);

    auto& nav = Fill(scene, "Navigation", nullptr).AddComponent<MenuNavigation>();
    controller.navigation = &nav;
    chooser.navigation = &nav;
}

}  // namespace

void RegisterMainMenuScene() {
    engine::SceneManager::Register("MainMenu", Build);
}
