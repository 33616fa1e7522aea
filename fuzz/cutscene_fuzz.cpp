// libFuzzer target: the cutscene parser must turn any text into a valid clip or an error, never a
// crash; a clip it returns keeps its own rules (positive durations, fades within shots, safe paths).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/AssetPath.h"
#include "engine/video/VideoClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto clip = engine::video::ParseCutscene(text, "Cutscenes/fuzz", "fuzz.json");
    if (!clip) {
        if (clip.error.empty()) std::abort();
        return 0;
    }
    float start = 0;
    for (const auto& shot : clip.value->shots) {
        if (!(shot.duration > 0) || shot.fadeIn < 0 || shot.fadeOut < 0 ||
            shot.fadeIn + shot.fadeOut > shot.duration)
            std::abort();
        if (!engine::IsSafeAssetPath(shot.image)) std::abort();
        if (!shot.sound.empty() && !engine::IsSafeAssetPath(shot.sound)) std::abort();
        if (shot.start != start) std::abort();
        const float a = shot.AlphaAt(shot.duration * 0.5f);
        if (!(a >= 0 && a <= 1)) std::abort();
        start += shot.duration;
    }
    if (clip.value->shots.empty() || clip.value->length != start) std::abort();
    return 0;
}
