// Fuzzes the loader of the night's camera content (assets/data/cameras.json), which data edits and
// mods feed: any bytes give content or problems, never a crash, and what it keeps obeys the file's
// rules (known cameras, listed once; sprite paths inside the assets folder; finite positions and
// positive finite scales), and every problem names the file. The mini-games' loaders have their own
// target, minigame_content_fuzz.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/AssetPath.h"
#include "game/office/CameraContent.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
    for (const auto& problem : content.problems) Check(problem.starts_with("fuzz.json"));
    return 0;
}
