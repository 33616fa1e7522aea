/*
 * Reads the puzzle's layout, picture and tile list from JSON text or from puzzle.json, through the
 * same Read. Problems are collected along the way and handed over with whatever could be used.
 */
#include "game/minigames/puzzle/PuzzleContent.h"

#include <fmt/format.h>

#include "game/minigames/Content.h"

namespace MiniGame2 {
namespace {

PuzzleContent Read(minigames::ContentFile file) {
    PuzzleContent out;
    const nlohmann::json& root = file.root;
    if (root.is_object()) {
        float columns = float(out.columns);
        // Number works on a float, so the count goes through one and loses its fraction: 3.7 gives
        // 3. The lower limit of 1 keeps a column in the layout.
        if (file.Number(root, "", "columns", columns, 1, 12)) out.columns = int(columns);
        file.Number(root, "", "tileSize", out.tileSize, 20, 1080);
        if (root.contains("picture") && !file.Picture(root, "", "picture", out.picture)) out.picture.clear();
        const auto tiles = root.find("tiles");
        if (tiles == root.end() || !tiles->is_array()) {
            file.Problem("tiles", "expected a list of tile pictures");
        } else {
            const std::size_t count = file.Entries(*tiles, "tiles");
            for (std::size_t i = 0; i < count; ++i) {
                std::string tile;
                // Picture looks up a key in an object, but the tiles are bare strings, so each is
                // wrapped in one. A refused tile leaves no gap: those after it move up a place.
                if (file.Picture(nlohmann::json{{"tile", (*tiles)[i]}}, fmt::format("tiles[{}]", i), "tile",
                                 tile))
                    out.tiles.push_back(std::move(tile));
            }
            if (out.tiles.empty()) file.Problem("tiles", "no tiles");
        }
    }
    out.problems = file.problems;
    return out;
}

}  // namespace

PuzzleContent ParsePuzzleContent(std::string_view text, std::string_view file) {
    return Read(minigames::ParseContent(text, file));
}

PuzzleContent LoadPuzzleContent() {
    return minigames::LoadContent("puzzle.json", &Read);
}

}  // namespace MiniGame2
