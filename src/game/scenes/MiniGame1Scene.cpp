// "MiniGame1", the catch game: Bert at the bottom of a night-time party room catches what falls. The
// item templates and the pace come from assets/data/catch.json.
//
// Control names: "BackButton" (to the main menu); the play field itself is the control: hold the left
// or the right half of the screen. Desktop keys: the arrow keys (or A and D) walk, Escape leaves.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/resources/Resources.h"
#include "game/minigames/catch/CatchContent.h"
#include "game/minigames/catch/Catcher.h"
#include "game/minigames/catch/GameController.h"
#include "game/minigames/catch/Items.h"
#include "game/scenes/MiniGameKit.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using namespace minigamekit;
using engine::Vec2;

engine::Prefab ItemTemplate(const MiniGame1::CatchItem& item, float fallSpeed) {
    // The picture is loaded with the scene, not when the item first falls.
    engine::SpriteRef picture = engine::Resources::LoadSprite(item.sprite);
    return {item.name, [item, fallSpeed, picture](engine::GameObject& root) {
                root.tag = "FallingItem";
                auto& sprite = root.AddComponent<engine::SpriteRenderer>();
                sprite.sprite = picture;
                sprite.size = item.size;
                sprite.sortingOrder = 10;
                // The catching box is the picture less a margin, so that a brush of the edge is a miss.
                auto& box = root.AddComponent<engine::BoxCollider2D>();
                const Vec2 size = sprite.LocalSize();
                box.size = size.x > 0 && size.y > 0 ? size * 0.8f : Vec2{0.6f, 0.6f};
                root.AddComponent<MiniGame1::FallingItem>(item.points).fallSpeed = fallSpeed;
            }};
}

void Build(engine::Scene& scene) {
    const MiniGame1::CatchContent content = MiniGame1::LoadCatchContent();

    WorldCamera(scene);
    WorldSprite(scene, "Backdrop", nullptr, "Images/MiniGames/Catch/backdrop", {0, 0}, -10);

    auto& controllerObject = scene.Create("GameController");
    auto& controller = controllerObject.AddComponent<MiniGame1::GameController>();
    controller.clip = engine::Resources::LoadCutscene("Cutscenes/catch_end");

    // Bert holds a tray over his head: the tray is what catches.
    auto& bertSprite = WorldSprite(scene, "Bert", nullptr, "Images/MiniGames/Catch/Bert", {0, -3.75f}, 5);
    bertSprite.size = {1.8f, 2.3f};
    auto& bert = bertSprite.gameObject();
    auto& tray = bert.AddComponent<engine::BoxCollider2D>();
    tray.size = {1.5f, 0.7f};
    tray.offset = {0, 0.8f};
    bert.AddComponent<engine::AudioSource>();
    auto& input = bert.AddComponent<MiniGame1::TouchInputController>();
    auto& catcher = bert.AddComponent<MiniGame1::BertComtroller>();
    catcher.Controller = &input;
    catcher.gameController = &controller;
    catcher.catchSound = engine::Resources::LoadAudio("Audio/minigames/catch");
    catcher.badSound = engine::Resources::LoadAudio("Audio/minigames/catch_bad");

    auto& spawner = scene.Create("ItemSpawner").AddComponent<MiniGame1::ItemSpawner>();
    spawner.gameObject().SetPosition({0, 6});
    spawner.spawnInterval = content.spawnInterval;
    for (const auto& item : content.items) spawner.templates.push_back(ItemTemplate(item, content.fallSpeed));

    // The score at the top, the goal and how to play under it.
    scenekit::Panel(scene, "ScorePlate", nullptr, {960, 78}, {420, 120}, scenekit::Shade(0.1f, 0.8f));
    scenekit::Label(scene, "PointsLabel", nullptr, Text("catch_score"), {960, 40}, {400, 40}, 28).color =
        scenekit::Shade(0.55f);
    auto& points = scenekit::Label(scene, "PointsText", nullptr, "0", {960, 92}, {400, 70}, 60);
    points.color = scenekit::Shade(0.8f);
    scenekit::Label(scene, "GoalText", nullptr, Text("catch_goal"), {960, 160}, {900, 40}, 28).color =
        scenekit::Shade(0.45f);
    scenekit::Label(scene, "HintText", nullptr, Text("catch_hint"), {960, 222}, {1700, 80}, 26).color =
        scenekit::Shade(0.4f);
    controllerObject.AddComponent<MiniGame1::UIController>().PointsText = &points;

    if (content.items.empty())
        scenekit::Label(scene, "NoContentText", nullptr, Text("no_content"), {960, 420}, {1200, 80}, 40)
            .color = scenekit::Shade(0.7f);
    BackButton(scene, [] { MiniGame1::GameController::CloseGame(); });
    RoomSound(scene, "Audio/minigames/bed_catch");
}

}  // namespace

void RegisterMiniGame1Scene() {
    engine::SceneManager::Register("MiniGame1", Build);
}
