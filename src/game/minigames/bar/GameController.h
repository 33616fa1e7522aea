#pragma once
// The bar game ("MiniGame3"): Bert serves beer and soda to the customers at the bar. When the stock
// is used up no more customers come and the exit opens; walking out through it plays the first
// video, and after a perfect game (20 coins) the second one; then the main menu.
//
// One controller and one UI controller per scene, reached through their static Instanse(), which is
// the current scene's (engine::SceneState); the static operations do nothing while there is none.
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

namespace MiniGame3 {

class WinPoint;

class GameController : public engine::Component {
  public:
    WinPoint* winPoint = nullptr;
    static GameController* Instanse() { return engine::SceneState<Shown>().controller; }

    // The stock is used up: the exit opens and the customers stop coming (those at the bar stay).
    static void OnProductsEnd();
    // The 20th coin: the exit will play the second video too.
    static void OnWin();
    // Loads "MainMenu": the end of the videos, and the Back button.
    static void CloseGame();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Shown {
        GameController* controller = nullptr;
    };
};

// The stock and the coins at the top of the screen.
class UIController : public engine::Component {
  public:
    engine::Text* BeerText = nullptr;
    engine::Text* SodaText = nullptr;
    engine::Text* CoinsText = nullptr;
    static UIController* Instanse() { return engine::SceneState<Shown>().controller; }

    static void UpdateBeer(int count);
    static void UpdateSoda(int count);
    static void UpdateCoins(int count);

  protected:
    void Awake() override { engine::SceneState<Shown>().controller = this; }
    void OnDestroy() override;

  private:
    struct Shown {
        UIController* controller = nullptr;
    };
};

}  // namespace MiniGame3
