/*
 * Turns the catch game's JSON into a CatchContent, whether it comes as text or from catch.json;
 * both ways end in Read. Reading goes on past a bad entry: the fault is noted in the ContentFile,
 * the entry is left out and the next one is tried. The notes gathered on the way are copied into
 * the result last.
 */
#include "game/minigames/catch/CatchContent.h"

#include <fmt/format.h>

#include "game/minigames/Content.h"

namespace MiniGame1 {
namespace {

CatchContent Read(minigames::ContentFile file) {
    CatchContent out;
    const nlohmann::json& root = file.root;
    // A root that is no object skips all of this and gives the default pace, no items and the
    // problems noted so far.
    if (root.is_object()) {
        file.Number(root, "", "spawnInterval", out.spawnInterval, 0.1f, 60);
        file.Number(root, "", "fallSpeed", out.fallSpeed, 0.1f, 100);
        const auto items = root.find("items");
        if (items == root.end() || !items->is_array()) {
            file.Problem("items", "expected a list of item templates");
        } else {
            const std::size_t count = file.Entries(*items, "items");
            for (std::size_t i = 0; i < count; ++i) {
                const nlohmann::json& j = (*items)[i];
                const std::string where = fmt::format("items[{}]", i);
                if (!j.is_object()) {
                    file.Problem(where, "expected an object with name, sprite and points");
                    continue;
                }
                CatchItem item;
                if (!file.Name(j, where, item.name)) continue;
                if (!file.Picture(j, where, "sprite", item.sprite)) continue;
                const auto points = j.find("points");
                // The type is tested before the value is read, so 50 passes while 50.5 or "50" is
                // refused. The range is checked as a long long, before the narrowing to int:
                // 5000000000 is refused rather than cut down.
                if (points == j.end() || !points->is_number_integer() || points->get<long long>() < -100000 ||
                    points->get<long long>() > 100000) {
                    file.Problem(where, "'points' must be a whole number from -100000 to 100000");
                    continue;
                }
                item.points = points->get<int>();
                // Without a size the item keeps (0, 0). Zero itself is refused and 20 is allowed:
                // [0.8, 20] passes, but [0, 1] drops the whole item, not just its size.
                if (const auto size = j.find("size"); size != j.end()) {
                    const bool ok = size->is_array() && size->size() == 2 && (*size)[0].is_number() &&
                                    (*size)[1].is_number() && (*size)[0].get<double>() > 0 &&
                                    (*size)[1].get<double>() > 0 && (*size)[0].get<double>() <= 20 &&
                                    (*size)[1].get<double>() <= 20;
                    if (!ok) {
                        file.Problem(where, "'size' must be two numbers from 0 to 20");
                        continue;
                    }
                    item.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
                }
                out.items.push_back(std::move(item));
            }
        }
        // Reached by an empty list and by one whose entries were all skipped. A missing list was
        // reported above, so it is not reported twice.
        if (out.items.empty() && items != root.end() && items->is_array())
            file.Problem("items", "no item templates");
    }
    out.problems = file.problems;
    return out;
}

}  // namespace

CatchContent ParseCatchContent(std::string_view text, std::string_view file) {
    return Read(minigames::ParseContent(text, file));
}

CatchContent LoadCatchContent() {
    return minigames::LoadContent("catch.json", &Read);
}

}  // namespace MiniGame1
