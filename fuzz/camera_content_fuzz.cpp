// Fuzzes the loader of the night's camera content (assets/data/cameras.json), which modders and data
// edits feed: any bytes give content or problems, never a crash, and what it keeps obeys the file's
// rules (known cameras, listed once; sprite paths inside the assets folder; positive finite scales).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/AssetPath.h"
#include "game/office/CameraContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CameraContent content = ParseCameraContent(text, "fuzz.json");
    for (std::size_t i = 0; i < content.alarmCameras.size(); ++i) {
        const std::string& cam = content.alarmCameras[i];
        if (!IsCamera(cam)) std::abort();
        if (std::count(content.alarmCameras.begin(), content.alarmCameras.end(), cam) != 1) std::abort();
    }
    for (const CameraPlacement& p : content.placements) {
        if (!IsCamera(p.cam) || !engine::IsSafeAssetPath(p.sprite)) std::abort();
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y)) std::abort();
        if (!std::isfinite(p.scale) || !(p.scale > 0)) std::abort();
        if (content.PlacementsOf(p.enemy, p.cam).empty()) std::abort();
    }
    for (const auto& problem : content.problems)
        if (!problem.starts_with("fuzz.json")) std::abort();
    return 0;
}
