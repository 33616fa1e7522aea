/*
 * Builds the pieces the mini-game scenes have in common; each helper adds its objects to the scene
 * it is given and keeps no state between calls. Sprites are placed in world units, the Back button
 * in the 1920 by 1080 layout of the UI.
 */
#include "game/scenes/MiniGameKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/sprites/Camera2D.h"
#include "game/minigames/Ending.h"
#include "game/scenes/SceneKit.h"

namespace minigamekit {

void WorldCamera(engine::Scene& scene) {
    auto& camera = scene.Create("Camera").AddComponent<engine::Camera2D>();
    // Half the visible height: with the camera at the origin, y runs from -5 to 5, so items
    // spawned at y 6 start out of sight.
    camera.orthographicSize = 5;
    camera.background = {0.043f, 0.047f, 0.055f, 1};  // night
}

engine::SpriteRenderer& WorldSprite(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                    std::string_view sprite, engine::Vec2 at, int sortingOrder) {
    engine::GameObject& o = scene.Create(std::move(name), parent);
    o.SetPosition(at);
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = engine::Resources::LoadSprite(sprite);
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

void BackButton(engine::Scene& scene, std::function<void()> close) {
    scenekit::Button(scene, "BackButton", nullptr, engine::Localization::GetString("General", "back"),
                     {150, 70}, {240, 90}, std::move(close));
    // Escape has its own component, which is not handed the callback: a different close action
    // changes the button alone.
    scene.Create("EscapeToMenu").AddComponent<minigames::EscapeToMenu>();
}

void RoomSound(engine::Scene& scene, std::string_view clip) {
    auto& source = scene.Create("RoomSound").AddComponent<engine::AudioSource>();
    source.SetClip(engine::Resources::LoadAudio(clip));
    source.SetLoop(true);
    source.playOnAwake = true;
}

std::string Text(std::string_view key) {
    return engine::Localization::GetString("MiniGames", key);
}

}  // namespace minigamekit
