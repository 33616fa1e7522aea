/*
 * Ties the picture of Ronald to his state: it subscribes to his attack and moves at start, then
 * dresses the camera image, door figures and ghost traces for where he stands now.
 */
#include "game/presentation/RonaldVisualizationController.h"

#include "game/enemies/Ronald.h"

void RonaldVisualizationController::Start() {
    attack_ = Ronald::Attack().Subscribe([this] { OnAttack(); });
    moves_ = Ronald::PositionChanged().Subscribe(
        [this](std::string_view from, std::string_view to) { OnPositionUpdate(from, to); });
    ShowGhosts(Ronald::ShowsAsGhost());
    // The same position passed twice dresses the picture at once, without waiting for his first
    // move.
    OnPositionUpdate(Ronald::Position(), Ronald::Position());
    if (Ronald::ShowsAsGhost()) {
        TintGhost();
        ShowGhosts(true);
    }
}

void RonaldVisualizationController::ShowGhosts(bool shown) {
    if (GhostLeft) GhostLeft->SetActive(shown);
    if (GhostRight) GhostRight->SetActive(shown);
}

void RonaldVisualizationController::OnAttack() {
    HideDoors();
    ShowJumpscare(Ronald::isGhost(), Ronald::Name);
}
