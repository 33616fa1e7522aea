// "Settings": the player's settings, reached from the main menu's drawer. Sound (four volumes),
// display and accessibility (fullscreen, reduced flashing, subtitles and their size, captions of the
// sounds that matter, winding the music box by taps, sending usage statistics), and the keys.
//
// Control names: "MasterVolume", "MusicVolume", "EffectsVolume", "VoiceVolume", "Fullscreen",
// "ReduceFlashing", "Subtitles", "SubtitleSmall", "SubtitleMedium", "SubtitleLarge", "Captions",
// "WindToggle", "AnalyticsUpload", "Key_Cameras" … "Key_Pause", "Back", "Quit".
#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/SettingsScreen.h"
#include "game/profile/PlayerSettings.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using namespace scenekit;
using namespace menukit;

// The step between rows of check boxes and keys; their controls are 86 high, which leaves a gap of
// 12.
constexpr float kRow = 98;

void Heading(Scene& scene, std::string name, const Entry& entry, float x, float y) {
    Text(scene, std::move(name), nullptr, entry, {x, y}, {580, 60}, 34, engine::TextAlignment::Left).font =
        "Bold";
}

// Lays out three columns, centred at 330, 960 and 1590, and hands SettingsScreen a pointer to each
// control it works with. The controls stand at the scene root, not under the screen's object.
void Build(Scene& scene) {
    GameObject& screen = scene.Create("Settings");
    Backdrop(scene, {"General", "settings"});
    Panel(scene, "Sheet", nullptr, {960, 545}, {1860, 830}, PanelColor());
    // Added before the controls so that each section below can store its pointers as it goes.
    auto& settings = screen.AddComponent<SettingsScreen>();

    // Sound.
    Heading(scene, "SoundTitle", {"Menu", "sound"}, 330, 175);
    constexpr std::array<const char*, 4> volumes{"MasterVolume", "MusicVolume", "EffectsVolume",
                                                 "VoiceVolume"};
    constexpr std::array<const char*, 4> volumeKeys{"volume_master", "volume_music", "volume_effects",
                                                    "volume_voices"};
    // One index ties the control's name, its text key and its slider slot together, so the two
    // arrays must keep the same order.
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        // The step is 2 * 98 / 1.25 = 156.8, so the labels stand at 250, 406.8, 563.6 and 720.4,
        // each with its bar 62 lower.
        const float y = 250 + 2 * kRow * float(i) / 1.25f;
        Text(scene, std::string(volumes[i]) + "Label", nullptr, {"Menu", volumeKeys[i]}, {330, y}, {560, 50},
             32, engine::TextAlignment::Left);
        settings.volumeSliders[i] = &Bar(scene, volumes[i], nullptr, {330, y + 62}, {560, 80}, 0, 1, false);
    }

    // Display and accessibility.
    Heading(scene, "AccessTitle", {"Menu", "display_access"}, 960, 175);
    struct Flag {
        const char* key;
        const char* text;
    };
    // The order here is the order on screen. The settings key also becomes the check box's object
    // name.
    const std::array<Flag, 6> flags{{{PlayerSettings::kFullscreen, "fullscreen"},
                                     {PlayerSettings::kReduceFlashing, "reduce_flashing"},
                                     {PlayerSettings::kSubtitles, "subtitles"},
                                     {PlayerSettings::kCaptions, "captions"},
                                     {PlayerSettings::kWindToggle, "wind_toggle"},
                                     {PlayerSettings::kAnalyticsUpload, "analytics_upload"}}};
    float y = 255;
    for (const Flag& f : flags) {
        auto& t = CheckBox(scene, f.key, nullptr, {"Menu", f.text}, {960, y}, {580, 86});
        settings.flagToggles.emplace_back(f.key, &t);
        // Moved on before the subtitles test, so the size row gets a line of its own: subtitles at
        // 451, sizes at 549, captions at 647.
        y += kRow;
        // The string_view compares the characters; two plain char pointers would compare
        // addresses.
        if (std::string_view(f.key) == PlayerSettings::kSubtitles) {
            // The size of the subtitles: a sample of each size; the one chosen is underlined.
            Text(scene, "SubtitleSizeLabel", nullptr, {"Menu", "subtitle_size"}, {790, y}, {240, 86}, 30,
                 engine::TextAlignment::Left);
            // The three toggles share this group, so that choosing one size gives up the other.
            auto& group = scene.Create("SubtitleSizes").AddComponent<engine::ToggleGroup>();
            constexpr std::array<const char*, 3> sizes{"SubtitleSmall", "SubtitleMedium", "SubtitleLarge"};
            constexpr std::array<float, 3> samples{26, 34, 46};
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                // Centres at 975, 1090 and 1205 with a width of 105 leave 10 between the boxes.
                GameObject& box = Panel(scene, sizes[i], nullptr, {975.0f + 115.0f * float(i), y}, {105, 86},
                                        Shade(0.16f, 0.85f));
                auto& toggle = box.AddComponent<engine::Toggle>();
                toggle.group = &group;
                auto& sample = Label(scene, "Sample", &box, "Aa", {52, 40}, {105, 70}, samples[i]);
                sample.color = Ink();
                auto& mark = Panel(scene, "Chosen", &box, {52, 76}, {70, 8}, Ink());
                // The mark lies over the box, and a click on it must still reach the toggle.
                mark.GetComponent<engine::Image>()->raycastTarget = false;
                toggle.graphic = mark.GetComponent<engine::Image>();
                settings.subtitleSizeToggles[i] = &toggle;
            }
            y += kRow;
        }
    }

    // Keys.
    Heading(scene, "KeysTitle", {"Menu", "keys"}, 1590, 175);
    float ky = 255;
    // Rows follow the list of actions, and each action needs a text "action_" plus its name. Seven
    // rows fit: the seventh ends at 886, while an eighth would end at 984, below the sheet's edge
    // at 960.
    for (const auto& action : PlayerSettings::Actions()) {
        Text(scene, std::string("KeyLabel_") + action.name, nullptr,
             {"Menu", std::string("action_") + action.name}, {1480, ky}, {340, 86}, 30,
             engine::TextAlignment::Left);
        auto& b = TextButton(scene, std::string("Key_") + action.name, nullptr, {"Keys", "Space"}, {1770, ky},
                             {220, 86});
        // Every button is made with the same caption, so the action's name is stored with it to
        // tell which key it stands for.
        settings.keyButtons.emplace_back(action.name, &b);
        ky += kRow;
    }

    settings.BackButton = &TextButton(scene, "Back", nullptr, {"General", "back"}, {300, 1020}, {400, 96});
    QuitButton(scene, {1620, 1020}, {400, 96});

    MenuSound(scene);
    settings.navigation = &Fill(scene, "Navigation", nullptr).AddComponent<MenuNavigation>();
}

}  // namespace

void RegisterSettingsScene() {
    engine::SceneManager::Register("Settings", Build);
}
