/*
 * Deals the tiles, turns them and notices when the picture is whole. Puzzle builds one
 * RotatedImage per picture with a random state; each tap runs a coroutine that turns the tile and,
 * if it ends upright, asks Puzzle to check them all. A solved puzzle activates the win panel and
 * hides itself, and the panel plays the ending video, then loads the menu.
 */
#include "game/minigames/puzzle/Puzzle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/Analytic.h"
#include "game/minigames/Ending.h"
#include "game/office/PlayFromStart.h"

namespace MiniGame2 {
namespace {

// Has to divide 90: a quarter turn takes 9 steps and lands on its target, while a step of 7 would
// pass over it and the turn would run on.
constexpr float kStep = 10;         // degrees a frame
constexpr float kTolerance = 0.1f;  // degrees

// The angle in [0, 360); one within float noise of 360 reads as 0.
float Normalized(float degrees) {
    float z = std::fmod(degrees, 360.0f);
    if (z < 0) z += 360;
    // An angle of 359.99 would otherwise seem almost a full circle away from a target of 0, and
    // the tile would go round again. Negative angles were lifted above: -90 reads as 270.
    if (360 - z < kTolerance * 0.5f) z = 0;
    return z;
}

}  // namespace

void Controller::Start() {
    Analytic::MiniGameStarted(2);
}

void Controller::CloseGame() {
    minigames::LoadMainMenu();
}

void RotatedImage::Init(engine::SpriteRef image, int state, MiniGame2::Puzzle& puzzle) {
    Puzzle = &puzzle;
    if (auto* picture = GetComponent<engine::Image>()) {
        picture->sprite = std::move(image);
        if (!picture->sprite) picture->color = {0.36f, 0.39f, 0.42f, 1};  // fog: a tile without its picture
    }
    state_ = state;
    gameObject().transform.localRotation = float(state) * 90;
}

void RotatedImage::Rotate() {
    if (isRotating) {
        if (engine::Trace::enabled()) engine::Trace::Emit("tile_ignored", {{"tile", index}});
        return;
    }
    isRotating = true;
    StartCoroutine(RotatePiece());
    PlayFromStart(audioSource);
}

engine::Routine RotatedImage::RotatePiece() {
    // The state moves on before the picture does, so a check made by another tile during the turn
    // sees where this one is heading.
    state_ = (state_ + 1) % 4;
    if (engine::Trace::enabled()) engine::Trace::Emit("tile_turn", {{"tile", index}, {"state", state_}});
    const float target = float(state_) * 90;
    float& angle = gameObject().transform.localRotation;
    // From 270 to upright the target is 0: the angle climbs 280, 290 and so on to 360, which reads
    // as 0 and ends the loop. Setting it to the target then brings 360 back to 0, so it does not
    // grow with each round.
    while (std::abs(Normalized(angle) - target) > kTolerance) {
        angle += kStep;
        co_await engine::NextFrame{};
    }
    angle = target;
    isRotating = false;
    // Only a tile that ends upright can complete the picture. The check comes last, with
    // isRotating already cleared, because it may deactivate the puzzle.
    if (state_ == 0 && Puzzle) Puzzle->CheckCompletion();
}

void Puzzle::SpawnImages() {
    if (images.empty()) {
        engine::Log::Warning("MiniGame2: the puzzle has no tiles");
        return;
    }
    const int cols = std::max(1, columns);
    // Rounded up, so a last row that is not full still counts: 10 tiles in 3 columns make 4 rows.
    const int rows = (int(images.size()) + cols - 1) / cols;
    const float pitch = tileSize + spacing;
    ppuzzlePieces.assign(images.size(), nullptr);
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::GameObject& tile = gameObject().scene().Instantiate(tileTemplate, &gameObject());
        tile.name = "Tile" + std::to_string(i);
        // Side by side in rows, the whole block centred in the puzzle's rect.
        auto* rect = tile.GetComponent<engine::RectTransform>();
        if (rect) {
            const int col = int(i) % cols, row = int(i) / cols;
            rect->SetAnchor({0.5f, 0.5f});
            rect->sizeDelta = {tileSize, tileSize};
            // With 3 columns of 300 and a spacing of 6 the pitch is 306, and the columns sit at
            // -306, 0 and 306.
            rect->anchoredPosition = {(float(col) - float(cols - 1) / 2) * pitch,
                                      (float(row) - float(rows - 1) / 2) * pitch};
        }
        auto* piece = tile.GetComponent<RotatedImage>();
        // Stored even when null, so that a place in the list remains the tile's layout index; the
        // completion check passes over such a gap.
        ppuzzlePieces[i] = piece;
        if (!piece) continue;
        piece->index = int(i);
        piece->Init(images[i], engine::Random::Range(0, 4), *this);
    }
}

void Puzzle::CheckCompletion() {
    for (const RotatedImage* piece : ppuzzlePieces)
        if (piece && piece->State() != 0) return;
    if (engine::Trace::enabled()) engine::Trace::Emit("puzzle_solved");
    if (WinPanel) WinPanel->SetActive(true);
    gameObject().SetActive(false);
}

void WinPanel::OnEnable() {
    if (shown_) return;
    // Set before the video starts: a panel hidden and shown again neither replays it nor reports a
    // second completion.
    shown_ = true;
    if (engine::Trace::enabled()) engine::Trace::Emit("minigame_end", {{"game", 2}});
    minigames::PlayEndingVideo(clip, [] { Controller::CloseGame(); });
    Analytic::MiniGameCompleted(2);
}

}  // namespace MiniGame2
