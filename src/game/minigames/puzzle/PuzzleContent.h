#pragma once
// The rotating puzzle's content data (assets/data/puzzle.json): the picture and its tiles.
//
//   {"columns": 3, "tileSize": 300, "picture": "Images/MiniGames/Puzzle/picture",
//    "tiles": ["Images/MiniGames/Puzzle/tile_0", ...]}
// The tiles are listed in layout order, row by row; tools/gen_puzzle_tiles.py cuts them from the
// picture. A malformed entry is reported and skipped.
#include <string>
#include <string_view>
#include <vector>

namespace MiniGame2 {

struct PuzzleContent {
    int columns = 3;
    float tileSize = 300;
    std::string picture;
    std::vector<std::string> tiles;
    std::vector<std::string> problems;
};

PuzzleContent ParsePuzzleContent(std::string_view text, std::string_view file);
// The game's own file; every problem is logged as a warning.
PuzzleContent LoadPuzzleContent();

}  // namespace MiniGame2
