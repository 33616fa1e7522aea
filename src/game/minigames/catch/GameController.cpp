/*
 * Keeps the score and leads from the winning catch to the main menu. SetPoints stores the value
 * and raises the scene's event, which UIController turns into text; reaching the goal starts the
 * ending video, whose continuation loads the menu.
 */
#include "game/minigames/catch/GameController.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "game/analytics/Analytic.h"
#include "game/minigames/Ending.h"

namespace MiniGame1 {

engine::Event<int>& GameController::OnPointsChanged() {
    return engine::SceneState<Score>().changed;
}

void GameController::Awake() {
    Analytic::MiniGameStarted(1);
}

void GameController::SetPoints(int value) {
    _points = value;
    if (engine::Trace::enabled()) engine::Trace::Emit("points", {{"points", value}});
    OnPointsChanged().Raise(value);
    // Checked after the event, so listeners get the winning score first. From 2950, a 50 point
    // item ends the game; a further write of 3050 finds ended_ set.
    if (_points >= kWinningPoints && !ended_) EndGame();
}

void GameController::EndGame() {
    ended_ = true;
    if (engine::Trace::enabled()) engine::Trace::Emit("minigame_end", {{"game", 1}, {"points", _points}});
    // The continuation captures nothing, so it does not need this controller to outlive the video.
    minigames::PlayEndingVideo(clip, [] { GameController::CloseGame(); });
    Analytic::MiniGameCompleted(1);
}

void GameController::CloseGame() {
    minigames::LoadMainMenu();
}

void UIController::Start() {
    if (!PointsText) return;
    points_ = GameController::OnPointsChanged().Subscribe(
        [this](int points) { PointsText->SetText(std::to_string(points)); });
    // The event is raised only by a write, so the opening score is set by hand.
    PointsText->SetText("0");
}

}  // namespace MiniGame1
