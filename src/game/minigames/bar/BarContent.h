#pragma once
// The bar game's content data (assets/data/bar.json): the customer templates and the bar's size.
//
//   {"minX": -6.5, "maxX": 6.5, "barEnds": 7.3, "moveSpeed": 3.5,
//    "customers": [{"name": "Regular", "sprite": "Images/MiniGames/Bar/customer_1", "wants": "Beer"}, ...]}
// Customers come at x from minX to maxX; Bert walks from -barEnds to barEnds. A malformed customer
// is reported and skipped.
#include <string>
#include <string_view>
#include <vector>

#include "game/minigames/bar/Products.h"

namespace MiniGame3 {

struct BarCustomer {
    std::string name;
    std::string sprite;
    Product wants = Product::Beer;
};

struct BarContent {
    float minX = -6;
    float maxX = 6;
    float barEnds = 7;
    float moveSpeed = 2;
    std::vector<BarCustomer> customers;
    std::vector<std::string> problems;
};

BarContent ParseBarContent(std::string_view text, std::string_view file);
// The game's own file; every problem is logged as a warning.
BarContent LoadBarContent();

}  // namespace MiniGame3
