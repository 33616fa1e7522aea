/*
 * Subscribes to Garry's attack and moves, tints a ghost once at the start, and asks for his ghost
 * form again when he attacks.
 */
#include "game/presentation/GarryVisualizationController.h"

#include "game/enemies/Garry.h"

void GarryVisualizationController::Start() {
    attack_ = Garry::Attack().Subscribe([this] { OnAttack(); });
    FollowMoves<Garry>();
    if (Garry::ShowsAsGhost()) TintGhost();
}

void GarryVisualizationController::OnAttack() {
    ShowJumpscare(Garry::isGhost(), Garry::Name);
}
