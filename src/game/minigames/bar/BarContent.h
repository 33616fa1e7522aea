#pragma once
// The bar game's content data (assets/data/bar.json): the customer templates and the bar's size.
//
//   {"minX": -6.5, "maxX": 6.5, "barEnds": 7.3, "moveSpeed": 3.5,
//    "customers": [{"name": "Regular", "sprite": "Images/MiniGames/Bar/customer_1", "wants": "Beer"}, ...]}
// Customers come at x from minX to maxX; Bert walks from -barEnds to barEnds. A malformed customer,
// or one whose picture is missing, is reported and skipped. The file is also checked against itself:
// a bar on which Bert cannot reach the back door, a customer range turned inside out or one that
// puts customers where Bert cannot serve them is reported, and the values shipped with the game
// (the defaults below) stand in for the faulty ones.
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

// Where the back door stands and how near Bert comes to things: the scene's own layout, which the
// content must fit.
inline constexpr float kExitX = 7.9f;
inline constexpr float kExitHalfWidth = 0.6f;
inline constexpr float kBertHalfWidth = 0.3f;
inline constexpr float kCustomerHalfWidth = 0.5f;

struct BarContent {
    float minX = -6.5f;
    float maxX = 6.5f;
    float barEnds = 7.3f;
    float moveSpeed = 3.5f;
    std::vector<BarCustomer> customers;
    std::vector<std::string> problems;
};

BarContent ParseBarContent(std::string_view text, std::string_view file);
// The game's own file; every problem is logged as a warning.
BarContent LoadBarContent();

}  // namespace MiniGame3
