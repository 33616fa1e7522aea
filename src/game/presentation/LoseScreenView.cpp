/*
 * Fills the caption each time the screen is enabled, turning the attacker's internal name into the
 * localized one; with no game or no attacker the caption is blanked.
 */
#include "game/presentation/LoseScreenView.h"

#include "engine/localization/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/night/GameController.h"
#include "game/presentation/EnemyNames.h"

void LoseScreenView::OnEnable() {
    if (!CaughtBy) return;
    const GameController* game = GameController::instance;
    const std::string who = game ? game->lostTo() : std::string();
    CaughtBy->SetText(who.empty() ? std::string() : engine::FormatText(caughtByText, {EnemyName(who)}));
}
