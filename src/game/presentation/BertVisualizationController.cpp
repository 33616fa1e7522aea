/*
 * Tints the figures once at the start if Bert shows as a ghost, then reacts to his moves and
 * attack.
 */
#include "game/presentation/BertVisualizationController.h"

#include "game/enemies/Bert.h"

void BertVisualizationController::Start() {
    attack_ = Bert::Attack().Subscribe([this] { Attack(); });
    FollowMoves<Bert>();
    if (Bert::ShowsAsGhost()) TintGhost();
}

void BertVisualizationController::Attack() {
    HideDoors();
    ShowJumpscare(Bert::isGhost(), Bert::Name);
}
