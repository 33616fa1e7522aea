// "MiniGame2", the rotating puzzle: an old poster of Bert cut into tiles on a pinboard. The tiles come
// from assets/data/puzzle.json.
//
// Control names: the tiles "Tile0" … "Tile8" (tap to turn), "BackButton". Desktop keys: the arrow
// keys move a frame from tile to tile, Space or Return turns the framed tile, Escape leaves.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/puzzle/Puzzle.h"
#include "game/minigames/puzzle/PuzzleContent.h"
#include "game/minigames/puzzle/TileCursor.h"
#include "game/scenes/MiniGameKit.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/Scenes.h"

namespace {

using namespace minigamekit;
using engine::Vec2;

// A tile: its picture, a tap that turns it, and the turn sound.
engine::Prefab TileTemplate(engine::AudioClipRef turnSound) {
    return {"Tile", [turnSound](engine::GameObject& root) {
                root.AddComponent<engine::RectTransform>();
                root.AddComponent<engine::Image>();
                root.AddComponent<engine::AudioSource>().SetClip(turnSound);
                auto& piece = root.AddComponent<MiniGame2::RotatedImage>();
                root.AddComponent<engine::Button>().Bind([&piece] { piece.Rotate(); });
            }};
}

void Build(engine::Scene& scene) {
    const MiniGame2::PuzzleContent content = MiniGame2::LoadPuzzleContent();

    scenekit::Picture(scene, "Backdrop", nullptr, "Images/MiniGames/Puzzle/backdrop", {960, 540},
                      {1920, 1080});
    scene.Create("Controller").AddComponent<MiniGame2::Controller>();

    const float block = float(content.columns) * (content.tileSize + 6);
    auto& board = scene.Create("Puzzle");
    scenekit::Place(board, {960, 575}, {block, block});
    auto& puzzle = board.AddComponent<MiniGame2::Puzzle>();
    puzzle.columns = content.columns;
    puzzle.tileSize = content.tileSize;
    for (const auto& tile : content.tiles) puzzle.images.push_back(engine::Resources::LoadSprite(tile));
    puzzle.tileTemplate = TileTemplate(engine::Resources::LoadAudio("Audio/minigames/tile_turn"));

    // Shown for the moment the puzzle is solved, as the video scene loads: the picture whole.
    auto& win = scenekit::Fill(scene, "WinPanel", nullptr);
    if (!content.picture.empty())
        scenekit::Picture(scene, "Picture", &win, content.picture, {960, 575}, {block, block});
    win.AddComponent<MiniGame2::WinPanel>().clip = engine::Resources::LoadCutscene("Cutscenes/puzzle_end");
    win.SetActive(false);
    puzzle.WinPanel = &win;

    auto& frame = scenekit::Picture(scene, "TileFrame", nullptr, "Images/MiniGames/Puzzle/frame", {0, 0},
                                    {content.tileSize, content.tileSize});
    frame.GetComponent<engine::Image>()->raycastTarget = false;
    frame.SetActive(false);
    auto& cursor = board.AddComponent<MiniGame2::TileCursor>();
    cursor.puzzle = &puzzle;
    cursor.frame = &frame;

    scenekit::Label(scene, "HintText", nullptr, Text("puzzle_hint"), {960, 60}, {1300, 50}, 32).color =
        scenekit::Shade(0.6f);
    if (content.tiles.empty())
        scenekit::Label(scene, "NoContentText", nullptr, Text("no_content"), {960, 540}, {1200, 80}, 40)
            .color = scenekit::Shade(0.7f);

    BackButton(scene, [] { MiniGame2::Controller::CloseGame(); });
    RoomSound(scene, "Audio/minigames/bed_puzzle");
}

}  // namespace

void RegisterMiniGame2Scene() {
    engine::SceneManager::Register("MiniGame2", Build);
}
