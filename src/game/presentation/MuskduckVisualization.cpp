/*
 * Follows Muskduck's moves, with no attack subscription and no ghost tint.
 */
#include "game/presentation/MuskduckVisualization.h"

#include "game/enemies/Muskduck.h"

void MuskduckVisualization::Start() {
    FollowMoves<Muskduck>();
}
