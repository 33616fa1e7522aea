// "Information": what the player faces and what they have. Two tabs: the enemies and the devices of
// the office, one page each with its picture and description, and the recorded calls of the first
// nights. Previous and next leaf through a tab; Back (or Escape) returns to the menu.
//
// Control names: "EnemiesTab", "CallsTab", "Prev", "Next", "Back"; the page shows in "Picture",
// "PageTitle" and "PageText".
#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "game/menus/InformationScreenController.h"
#include "game/menus/MenuNavigation.h"
#include "game/presentation/EnemyNames.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::GameObject;
using engine::Scene;
using namespace scenekit;
using namespace menukit;

struct Page {
    const char* picture;      // resource path
    const char* enemy;        // an enemy's own name; empty for a device
    const char* nameKey;      // a device's name in the "info" table
    const char* description;  // entry of the "info" table
};

// The enemies in the order the player meets them, then the devices of the office.
constexpr std::array<Page, 12> kPages{{
    {"Images/Enemies/Bert", "Bert", "", "bert_description"},
    {"Images/Enemies/Garry", "Garry", "", "garry_description"},
    {"Images/Enemies/Ronald", "Ronald", "", "ronald_description"},
    {"Images/Enemies/Muskduck", "Muskduck", "", "muskduck_description"},
    {"Images/Enemies/Polly/1", "Polly", "", "polly_description"},
    {"Images/Info/cameras", "", "cameras_name", "cameras_description"},
    {"Images/Info/closet", "", "closet_name", "closet_description"},
    {"Images/Info/alarm", "", "alarm_name", "alarm_description"},
    {"Images/Info/music_box", "", "music_box_name", "music_box_description"},
    {"Images/Info/call_button", "", "call_button_name", "call_button_description"},
    {"Images/Info/mask", "", "mask_name", "mask_description"},
    {"Images/Info/dictaphone", "", "dictaphone_name", "dictaphone_description"},
}};

void Build(Scene& scene) {
    GameObject& screen = scene.Create("Information");
    Backdrop(scene, {"General", "information"});
    Panel(scene, "Sheet", nullptr, {960, 595}, {1640, 720}, PanelColor());

    auto& info = screen.AddComponent<InformationScreenController>();
    for (const Page& p : kPages) {
        // Every page has its picture; a missing one is a fault of the build and is warned of.
        info.animatronicSprites.push_back(engine::Resources::LoadSprite(p.picture));
        info.animatronicsNames.push_back(*p.enemy ? EnemyName(p.enemy)
                                                  : engine::Localization::GetString("info", p.nameKey));
        info.animatronicsDescriptionKeys.emplace_back(p.description);
    }
    GameObject& picture = scene.Create("Picture");
    Place(picture, {560, 595}, {620, 620});
    auto* image = &picture.AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    info.animaronicImage = image;
    info.TitleText = &Label(scene, "PageTitle", nullptr, "", {1290, 300}, {860, 90}, 56);
    info.TitleText->font = "Bold";
    info.TitleText->color = Ink();
    info.DescriptionText =
        &Label(scene, "PageText", nullptr, "", {1290, 640}, {860, 520}, 34, engine::TextAlignment::TopLeft);
    info.DescriptionText->color = Ink();

    // The tab shown is underlined, so it is told by a shape and not by a shade alone.
    info.TabMarker =
        Panel(scene, "TabMarker", nullptr, {700, 226}, {460, 8}, Ink()).GetComponent<engine::RectTransform>();
    info.tabs.push_back(
        &TextButton(scene, "EnemiesTab", nullptr, {"Menu", "info_tab"}, {700, 175}, {460, 90}));
    info.tabs.push_back(
        &TextButton(scene, "CallsTab", nullptr, {"General", "calls"}, {1220, 175}, {460, 90}));
    info.PrevButton = &TextButton(scene, "Prev", nullptr, {"Menu", "previous"}, {760, 1010}, {300, 100});
    info.NextButton = &TextButton(scene, "Next", nullptr, {"Menu", "next"}, {1160, 1010}, {300, 100});
    info.BackButton = &TextButton(scene, "Back", nullptr, {"General", "back"}, {200, 1010}, {300, 100});

    MenuSound(scene);
    info.navigation = &Fill(scene, "Navigation", nullptr).AddComponent<MenuNavigation>();
}

}  // namespace

void RegisterInformationScene() {
    engine::SceneManager::Register("Information", Build);
}
