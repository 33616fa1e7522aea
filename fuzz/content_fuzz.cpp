// Fuzzes the loaders of the game's content data (assets/data/*.json: the night's cameras, the catch
// game, the rotating puzzle), which data edits and mods feed. The same bytes go to each: any input
// gives content or problems, never a crash, and what a loader keeps obeys its file's rules (known
// cameras listed once, resource paths of the right kind inside the assets folder, numbers finite and
// within their ranges), and every problem names the file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AssetPath.h"
#include "game/minigames/catch/CatchContent.h"
#include "game/minigames/puzzle/PuzzleContent.h"
#include "game/office/CameraContent.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
bool Within(float v, float min, float max) {
    return std::isfinite(v) && v >= min && v <= max;
}
bool Picture(const std::string& path) {
    return path.starts_with("Images/") && engine::IsSafeAssetPath(path);
}
void ProblemsNameTheFile(const std::vector<std::string>& problems) {
    for (const auto& p : problems) Check(p.starts_with("fuzz.json"));
}

void Cameras(std::string_view text) {
    const CameraContent content = ParseCameraContent(text, "fuzz.json");
    for (const std::string& cam : content.alarmCameras) {
        Check(IsCamera(cam));
        Check(std::count(content.alarmCameras.begin(), content.alarmCameras.end(), cam) == 1);
    }
    for (const CameraPlacement& p : content.placements) {
        Check(IsCamera(p.cam) && engine::IsSafeAssetPath(p.sprite));
        Check(std::isfinite(p.position.x) && std::isfinite(p.position.y));
        Check(std::isfinite(p.scale) && p.scale > 0);
        Check(!content.PlacementsOf(p.enemy, p.cam).empty());
    }
    ProblemsNameTheFile(content.problems);
}

void Catch(std::string_view text) {
    const MiniGame1::CatchContent content = MiniGame1::ParseCatchContent(text, "fuzz.json");
    Check(Within(content.spawnInterval, 0.1f, 60) && Within(content.fallSpeed, 0.1f, 100));
    for (const MiniGame1::CatchItem& item : content.items) {
        Check(!item.name.empty() && Picture(item.sprite));
        Check(item.points >= -100000 && item.points <= 100000);
        const bool pictureSize = item.size.x == 0 && item.size.y == 0;
        Check(pictureSize || (Within(item.size.x, 1e-30f, 20) && Within(item.size.y, 1e-30f, 20)));
    }
    ProblemsNameTheFile(content.problems);
}

void Puzzle(std::string_view text) {
    const MiniGame2::PuzzleContent content = MiniGame2::ParsePuzzleContent(text, "fuzz.json");
    Check(content.columns >= 1 && content.columns <= 12 && Within(content.tileSize, 20, 1080));
    Check(content.picture.empty() || Picture(content.picture));
    for (const std::string& tile : content.tiles) Check(Picture(tile));
    ProblemsNameTheFile(content.problems);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Cameras(text);
    Catch(text);
    Puzzle(text);
    return 0;
}
