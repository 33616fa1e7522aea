// Fuzzes the loaders of the mini-games' content data (assets/data/catch.json, puzzle.json, bar.json),
// which modders and data edits feed: any bytes give content or problems, never a crash, and what they
// keep obeys the files' rules (named templates, picture paths inside the assets folder, numbers in
// their ranges).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/AssetPath.h"
#include "game/minigames/bar/BarContent.h"
#include "game/minigames/catch/CatchContent.h"
#include "game/minigames/puzzle/PuzzleContent.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Picture(const std::string& path) {
    return engine::IsSafeAssetPath(path) && path.starts_with("Images/");
}

template <class Content>
void Named(const Content& content) {
    for (const auto& problem : content.problems) Check(problem.starts_with("fuzz.json"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto items = MiniGame1::ParseCatchContent(text, "fuzz.json");
    Named(items);
    Check(items.spawnInterval >= 0.1f && items.spawnInterval <= 60 && items.fallSpeed > 0);
    for (const auto& item : items.items) {
        Check(!item.name.empty() && Picture(item.sprite));
        Check(item.points >= -100000 && item.points <= 100000);
        Check(item.size.x >= 0 && item.size.y >= 0 && std::isfinite(item.size.x) &&
              std::isfinite(item.size.y));
    }

    const auto puzzle = MiniGame2::ParsePuzzleContent(text, "fuzz.json");
    Named(puzzle);
    Check(puzzle.columns >= 1 && puzzle.columns <= 12 && puzzle.tileSize >= 20 && puzzle.tileSize <= 1080);
    Check(puzzle.picture.empty() || Picture(puzzle.picture));
    for (const auto& tile : puzzle.tiles) Check(Picture(tile));

    const auto bar = MiniGame3::ParseBarContent(text, "fuzz.json");
    Named(bar);
    Check(bar.minX <= bar.maxX && std::isfinite(bar.minX) && std::isfinite(bar.maxX));
    Check(bar.barEnds > 0 && bar.moveSpeed > 0);
    for (const auto& customer : bar.customers) Check(!customer.name.empty() && Picture(customer.sprite));
    return 0;
}
