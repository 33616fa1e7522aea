/*
 * Links the stock, the exit and the screen labels through static calls that look up the current
 * scene's controller and do nothing without one. Running out of stock opens the exit and ends the
 * spawning, and a perfect score marks the exit.
 */
#include "game/minigames/bar/GameController.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/analytics/Analytic.h"
#include "game/minigames/Ending.h"
#include "game/minigames/bar/Customers.h"
#include "game/minigames/bar/WinPoint.h"

namespace MiniGame3 {

void GameController::Awake() {
    engine::SceneState<Shown>().controller = this;
    Analytic::MiniGameStarted(3);
}

void GameController::OnDestroy() {
    // Clears the slot only if it is still this one's, so a controller that has since taken its
    // place stays registered.
    if (Instanse() == this) engine::SceneState<Shown>().controller = nullptr;
}

void GameController::OnProductsEnd() {
    if (!Instanse()) return;
    if (Instanse()->winPoint) Instanse()->winPoint->Activate();
    // Found only if the spawner sits on the same object as this controller.
    if (auto* spawner = Instanse()->GetComponent<CustomerSpawner>()) {
        // Stopped now, not at the end of the frame: no customer comes after the last product.
        spawner->StopAllCoroutines();
        spawner->gameObject().scene().Destroy(*spawner);
    }
}

void GameController::OnWin() {
    if (Instanse() && Instanse()->winPoint) Instanse()->winPoint->win = true;
}

void GameController::CloseGame() {
    minigames::LoadMainMenu();
}

namespace {
void Show(engine::Text* label, int count) {
    if (label) label->SetText(std::to_string(count));
}
}  // namespace

void UIController::UpdateBeer(int count) {
    if (Instanse()) Show(Instanse()->BeerText, count);
}
void UIController::UpdateSoda(int count) {
    if (Instanse()) Show(Instanse()->SodaText, count);
}
void UIController::UpdateCoins(int count) {
    if (Instanse()) Show(Instanse()->CoinsText, count);
}

void UIController::OnDestroy() {
    if (Instanse() == this) engine::SceneState<Shown>().controller = nullptr;
}

}  // namespace MiniGame3
