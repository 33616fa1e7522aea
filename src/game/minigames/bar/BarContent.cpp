/*
 * Turns the bar game's JSON into a BarContent that starts from the built-in defaults and takes
 * over what the text supplies. Parsing and loading both go through Read, which takes the numbers
 * first, has CheckLayout replace those that don't fit together, then collects the customer
 * templates. Problems gather in the ContentFile along the way and are copied into the result at
 * the end.
 */
#include "game/minigames/bar/BarContent.h"

#include <fmt/format.h>

#include "game/minigames/Content.h"

namespace MiniGame3 {
namespace {

// The numbers against each other and against the scene: every game must be one that can be won.
void CheckLayout(minigames::ContentFile& file, BarContent& out) {
    const BarContent shipped;
    // Bert's right edge at the end of his walk must pass the door's left edge, 7.9 - 0.6 = 7.3.
    // With barEnds 7.3 he gets to 7.6 and passes; with 6.5 he stops at 6.8, and 7.3 is put back.
    if (out.barEnds + kBertHalfWidth <= kExitX - kExitHalfWidth) {
        file.Problem("barEnds",
                     fmt::format("{} keeps Bert from the back door at {}; the bar ends at {} instead",
                                 out.barEnds, kExitX, shipped.barEnds));
        out.barEnds = shipped.barEnds;
    }
    if (out.minX > out.maxX) {
        file.Problem("minX",
                     fmt::format("'minX' {} is greater than 'maxX' {}; customers come from {} to {} instead",
                                 out.minX, out.maxX, shipped.minX, shipped.maxX));
        out.minX = shipped.minX;
        out.maxX = shipped.maxX;
    }
    // Uses barEnds as corrected above, so this check has to come after that one. With 7.3 the
    // reach is 7.3 + 0.3 + 0.5 = 8.1, and a maxX of 9 sends both limits back to -6.5 and 6.5.
    const float reach = out.barEnds + kBertHalfWidth + kCustomerHalfWidth;
    if (out.minX <= -reach || out.maxX >= reach) {
        file.Problem("minX",
                     fmt::format("customers from {} to {} would stand beyond Bert's reach of {}; they come "
                                 "from {} to {} instead",
                                 out.minX, out.maxX, out.barEnds, shipped.minX, shipped.maxX));
        out.minX = shipped.minX;
        out.maxX = shipped.maxX;
    }
}

BarContent Read(minigames::ContentFile file) {
    BarContent out;
    const nlohmann::json& root = file.root;
    if (root.is_object()) {
        file.Number(root, "", "minX", out.minX, -50, 50);
        file.Number(root, "", "maxX", out.maxX, -50, 50);
        file.Number(root, "", "barEnds", out.barEnds, 0.5f, 50);
        file.Number(root, "", "moveSpeed", out.moveSpeed, 0.1f, 50);
        CheckLayout(file, out);
        const auto customers = root.find("customers");
        if (customers == root.end() || !customers->is_array()) {
            file.Problem("customers", "expected a list of customer templates");
        } else {
            const std::size_t count = file.Entries(*customers, "customers");
            for (std::size_t i = 0; i < count; ++i) {
                const nlohmann::json& j = (*customers)[i];
                const std::string where = fmt::format("customers[{}]", i);
                if (!j.is_object()) {
                    file.Problem(where, "expected an object with name, sprite and wants");
                    continue;
                }
                BarCustomer c;
                if (!file.Name(j, where, c.name)) continue;
                const auto wants = j.find("wants");
                if (wants != j.end() && *wants == "Beer") {
                    c.wants = Product::Beer;
                } else if (wants != j.end() && *wants == "Soda") {
                    c.wants = Product::Soda;
                } else {
                    file.Problem(where, "'wants' must be \"Beer\" or \"Soda\"");
                    continue;
                }
                // The first fault drops the whole entry; the picture, which may have to be loaded,
                // is tried last.
                if (!file.Picture(j, where, "sprite", c.sprite)) continue;
                out.customers.push_back(std::move(c));
            }
            // Also reached when every entry was skipped, in addition to their own problems.
            if (out.customers.empty()) file.Problem("customers", "no customer templates");
        }
    }
    out.problems = file.problems;
    return out;
}

}  // namespace

BarContent ParseBarContent(std::string_view text, std::string_view file) {
    return Read(minigames::ParseContent(text, file));
}

BarContent LoadBarContent() {
    return minigames::LoadContent("bar.json", &Read);
}

}  // namespace MiniGame3
