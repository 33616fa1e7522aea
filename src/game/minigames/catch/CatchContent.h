#pragma once
// The catch game's content data (assets/data/catch.json): the item templates and the pace.
//
//   {"spawnInterval": 1.5, "fallSpeed": 2,
//    "items": [{"name": "Cupcake", "sprite": "Images/MiniGames/Catch/cupcake", "points": 50,
//               "size": [0.8, 0.8]}, ...]}
// "size" is the item's width and height in world units (its catching box too); it defaults to the
// picture's size. Points may be negative. A malformed item, or one whose picture is missing, is
// reported and skipped; a faulty number is reported and the value shipped with the game (the
// defaults below) stands in for it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace MiniGame1 {

struct CatchItem {
    std::string name;
    std::string sprite;
    int points = 0;
    engine::Vec2 size;  // (0, 0): the picture's size
};

struct CatchContent {
    float spawnInterval = 1.4f;
    float fallSpeed = 2;
    std::vector<CatchItem> items;
    std::vector<std::string> problems;
};

CatchContent ParseCatchContent(std::string_view text, std::string_view file);
// The game's own file; every problem is logged as a warning.
CatchContent LoadCatchContent();

}  // namespace MiniGame1
