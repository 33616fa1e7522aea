/*
 * Counts the bar's stock and coins, sends each change to the screen, and tells GameController when
 * the stock is gone or the score perfect.
 */
#include "game/minigames/bar/Products.h"

#include "game/minigames/bar/GameController.h"

namespace MiniGame3 {

std::string_view ToString(Product product) {
    return product == Product::Beer ? "Beer" : "Soda";
}

ProductsController::ProductsController() {
    UIController::UpdateBeer(beerCount_);
    UIController::UpdateSoda(sodaCount_);
    UIController::UpdateCoins(coinsCount_);
}

bool ProductsController::Take(int& count, void (*show)(int)) {
    if (count == 0) return false;
    --count;
    show(count);
    // count refers to one of these two, so the decrement is seen here; since an empty stock
    // returns above, this fires once.
    if (beerCount_ == 0 && sodaCount_ == 0) GameController::OnProductsEnd();
    return true;
}

bool ProductsController::getBeer() {
    return Take(beerCount_, &UIController::UpdateBeer);
}

bool ProductsController::getSoda() {
    return Take(sodaCount_, &UIController::UpdateSoda);
}

void ProductsController::AddCoin() {
    ++coinsCount_;
    UIController::UpdateCoins(coinsCount_);
    // A perfect score needs all 10 + 10 products to be right.
    if (coinsCount_ == kPerfect) GameController::OnWin();
}

}  // namespace MiniGame3
