/*
 * Turns the JSON text of the camera content into a CameraContent, collecting faults as lines of
 * text instead of throwing on malformed content. LoadCameraContent reads the file and hands its
 * text to ParseCameraContent, which checks the document as a whole and then passes colours to
 * ReadColors and each figure to ReadPlacement. All of them append to the same problems list, so
 * one bad entry costs that entry and reading goes on. Logging happens in LoadCameraContent; a
 * direct caller of ParseCameraContent has to look at problems itself.
 */
#include "game/office/CameraContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/Files.h"
#include "engine/resources/Resources.h"

namespace {

using nlohmann::json;

// Leaves out untouched on failure, so a caller's default survives. The finite check is needed
// beside the range because NaN fails both comparisons and would pass as in range; the range itself
// is tested on the double, before narrowing to float.
bool ReadNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < -1e6 || v > 1e6) return false;
    out = float(v);
    return true;
}

// Fills a local record and appends it after the last check, so a rejected entry never leaves a
// half-read placement behind. The first fault found ends the entry, which therefore reports one
// problem at most.
void ReadPlacement(const json& j, const std::string& enemy, const std::string& where, CameraContent& out) {
    auto problem = [&](std::string_view what) { out.problems.push_back(fmt::format("{}: {}", where, what)); };
    if (!j.is_object()) return problem("expected an object with cam, position, sprite and scale");
    CameraPlacement p;
    p.enemy = enemy;
    const auto cam = j.find("cam");
    if (cam == j.end() || !cam->is_string() || !IsCamera(cam->get<std::string>()))
        return problem("'cam' must be one of the nine camera names");
    p.cam = cam->get<std::string>();
    const auto pos = j.find("position");
    // The size is tested before either element is indexed; the order of these conditions matters.
    if (pos == j.end() || !pos->is_array() || pos->size() != 2 || !ReadNumber((*pos)[0], p.position.x) ||
        !ReadNumber((*pos)[1], p.position.y))
        return problem("'position' must be two numbers");
    const auto sprite = j.find("sprite");
    if (sprite == j.end() || !sprite->is_string() || !engine::IsSafeAssetPath(sprite->get<std::string>()))
        return problem("'sprite' must be a resource path inside the assets folder");
    p.sprite = sprite->get<std::string>();
    // Scale may be left out and then stays 1. Zero passes ReadNumber, so it is refused here along
    // with negatives.
    if (const auto scale = j.find("scale"); scale != j.end()) {
        if (!ReadNumber(*scale, p.scale) || p.scale <= 0) return problem("'scale' must be a positive number");
    }
    out.placements.push_back(std::move(p));
}

// A colour as four numbers from 0 to 1.
void ReadColors(const json& root, const char* key, std::string_view file,
                std::initializer_list<std::pair<const char*, engine::Color*>> slots, CameraContent& out) {
    const auto found = root.find(key);
    if (found == root.end()) return;
    if (!found->is_object()) {
        out.problems.push_back(fmt::format("{}: {}: expected an object of enemies", file, key));
        return;
    }
    // Looks up just the enemies in slots, so other names under the key are ignored without a
    // report. A colour is written after all four numbers pass: [0.7, 0.85, 1, 2] fails on the last
    // one and the slot keeps its default.
    for (auto [enemy, slot] : slots) {
        const auto c = found->find(enemy);
        if (c == found->end()) continue;
        float v[4];
        bool ok = c->is_array() && c->size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) ok = ReadNumber((*c)[i], v[i]) && v[i] >= 0 && v[i] <= 1;
        if (!ok) {
            out.problems.push_back(fmt::format(
                "{}: {}.{}: expected four numbers from 0 to 1 (red, green, blue, alpha)", file, key, enemy));
            continue;
        }
        *slot = {v[0], v[1], v[2], v[3]};
    }
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
const std::vector<std::string>& CameraNames() {
    static const std::vector<std::string> names{"1-A", "1-B", "2-A", "2-B", "3-A",
                                                "3-B", "4-A", "4-B", "4-C"};
    return names;
}

bool IsCamera(std::string_view name) {
    const auto& names = CameraNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Returns matches in file order, or an empty list. The pointers lead into placements, so they hold
// while this object lives and that vector is not changed.
std::vector<const CameraPlacement*> CameraContent::PlacementsOf(std::string_view enemy,
                                                                std::string_view camera) const {
    std::vector<const CameraPlacement*> found;
    for (const CameraPlacement& p : placements)
        if (p.enemy == enemy && p.cam == camera) found.push_back(&p);
    return found;
}

CameraContent ParseCameraContent(std::string_view text, std::string_view file) {
    CameraContent out;
    // A note here is recorded but does not stop the parse.
    if (auto note = engine::NulByteNote(text)) out.problems.push_back(fmt::format("{}: {}", file, *note));
    // Measured on the raw text, so input nested too deeply is turned away before a document is
    // built from it.
    if (const std::size_t depth = engine::JsonDepth(text); depth > engine::kMaxJsonDepth) {
        out.problems.push_back(fmt::format("{}: nests {} levels deep, more than the {} content may", file,
                                           depth, engine::kMaxJsonDepth));
        return out;
    }
    // The false argument turns off exceptions: malformed text comes back as a discarded value,
    // which the next check catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        out.problems.push_back(fmt::format("{}: not a JSON object", file));
        return out;
    }
    // Both keys are required: without them a night has no alarm cameras or no figures, silently.
    for (const char* key : {"alarmCameras", "placements"})
        if (!root.contains(key)) out.problems.push_back(fmt::format("{}: '{}' is missing", file, key));
    if (const auto alarm = root.find("alarmCameras"); alarm != root.end()) {
        if (!alarm->is_array()) {
            out.problems.push_back(fmt::format("{}: alarmCameras: expected a list of camera names", file));
        } else {
            for (std::size_t i = 0; i < alarm->size(); ++i) {
                const json& c = (*alarm)[i];
                if (c.is_string() && IsCamera(c.get<std::string>())) {
                    // A repeated camera is dropped without a report, so ["2-A", "2-A"] gives one
                    // entry.
                    if (std::find(out.alarmCameras.begin(), out.alarmCameras.end(), c.get<std::string>()) ==
                        out.alarmCameras.end())
                        out.alarmCameras.push_back(c.get<std::string>());
                } else {
                    out.problems.push_back(fmt::format("{}: alarmCameras[{}]: not a camera name", file, i));
                }
            }
        }
    }
    // Refers into out, so the colours read below land directly in the result.
    NightColors& c = out.colors;
    ReadColors(root, "ghostColors", file,
               {{"Bert", &c.bertGhost},
                {"Garry", &c.garryGhost},
                {"Ronald", &c.ronaldGhost},
                {"Polly", &c.pollyGhost}},
               out);
    ReadColors(
        root, "presenterColors", file,
        {{"Bert", &c.bertEyes}, {"Polly", &c.pollyEyes}, {"Garry", &c.garryEyes}, {"Ronald", &c.ronaldEyes}},
        out);
    if (const auto placements = root.find("placements"); placements != root.end()) {
        if (!placements->is_object()) {
            out.problems.push_back(fmt::format("{}: placements: expected an object of enemies", file));
        } else {
            // The enemy's name is taken as written and not checked against a list; a misspelt one
            // loads, but PlacementsOf finds it under that spelling alone.
            for (const auto& [enemy, list] : placements->items()) {
                if (!list.is_array()) {
                    out.problems.push_back(fmt::format("{}: placements.{}: expected a list", file, enemy));
                    continue;
                }
                for (std::size_t i = 0; i < list.size(); ++i)
                    ReadPlacement(list[i], enemy, fmt::format("{}: placements.{}[{}]", file, enemy, i), out);
            }
        }
    }
    return out;
}

CameraContent LoadCameraContent(const std::filesystem::path& file) {
    const std::filesystem::path path =
        file.empty() ? engine::Resources::assetsFolder() / "data" / "cameras.json" : file;
    CameraContent content;
    // An unreadable file still returns a usable object: default colours, empty lists and one
    // problem naming the path.
    std::string text, error;
    if (!engine::ReadFileText(path, text, error))
        content.problems.push_back(fmt::format("{}: {}", path.string(), error));
    else
        content = ParseCameraContent(text, path.filename().string());
    for (const std::string& p : content.problems) engine::Log::Warning("{}", p);
    return content;
}
