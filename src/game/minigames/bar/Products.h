#pragma once
// The bar's stock and the coins it earned: 10 beers, 10 sodas, a coin for each right product.
//
//   ProductsController stock;           // shows 10, 10 and 0 at once
//   if (stock.getBeer()) ...            // false when the beers are gone
//   stock.AddCoin();                    // the 20th coin is a perfect game
#include <string_view>

namespace MiniGame3 {

enum class Product { Soda = 0, Beer = 1 };

std::string_view ToString(Product product);

class ProductsController {
  public:
    static constexpr int kStock = 10;
    static constexpr int kPerfect = 20;

    ProductsController();

    // Takes one from the stock and shows what is left: false when there was none. The last product
    // of both opens the exit.
    bool getBeer();
    bool getSoda();
    // Shows the new count; the 20th coin marks the game perfect.
    void AddCoin();

    int beerCount() const { return beerCount_; }
    int sodaCount() const { return sodaCount_; }
    int coinsCount() const { return coinsCount_; }
    bool Has(Product product) const { return (product == Product::Beer ? beerCount_ : sodaCount_) > 0; }

  private:
    bool Take(int& count, void (*show)(int));

    int beerCount_ = kStock;
    int sodaCount_ = kStock;
    int coinsCount_ = 0;
};

}  // namespace MiniGame3
