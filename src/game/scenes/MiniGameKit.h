#pragma once
// What the mini-games' scene builders share: the world camera and sprites, the Back button, texts of
// the "MiniGames" string table.
//
//   using namespace minigamekit;
//   WorldCamera(scene);
//   auto& bert = WorldSprite(scene, "Bert", nullptr, "Images/MiniGames/Catch/Bert", {0, -3.9f}, 5);
//   BackButton(scene, [] { MiniGame1::GameController::CloseGame(); });
//   RoomSound(scene, "Audio/minigames/bed_catch");
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/sprites/SpriteRenderer.h"

namespace minigamekit {

// The 2D camera over the play field (10 world units from top to bottom) with the art guide's night.
void WorldCamera(engine::Scene& scene);
// An object at a world position with a sprite renderer; a missing picture draws nothing.
engine::SpriteRenderer& WorldSprite(engine::Scene& scene, std::string name, engine::GameObject* parent,
                                    std::string_view sprite, engine::Vec2 at, int sortingOrder);
// "Back" in the top-left corner, and Escape, leave for the main menu.
void BackButton(engine::Scene& scene, std::function<void()> close);
// The room's tone under the game: the clip looped from the first frame, so the game is never silent.
void RoomSound(engine::Scene& scene, std::string_view clip);
// An entry of the "MiniGames" string table.
std::string Text(std::string_view key);

}  // namespace minigamekit
