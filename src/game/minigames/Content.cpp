/*
 * Reads JSON content and checks its fields, gathering faults as text in the ContentFile so that
 * one bad entry does not hide the next. ReadContent loads a file from the data folder and hands
 * its text to ParseContent, which sets root only when the text parses to an object. The field
 * checkers report through their result and add a problem when they fail; LogProblems writes such a
 * list out as warnings.
 */
#include "game/minigames/Content.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/Files.h"
#include "engine/resources/Resources.h"

namespace minigames {

void ContentFile::Problem(std::string_view where, std::string_view what) {
    // With file "a.json", where "level 2" and what "bad" this gives "a.json: level 2: bad"; an
    // empty where gives "a.json: bad".
    problems.push_back(where.empty() ? fmt::format("{}: {}", file, what)
                                     : fmt::format("{}: {}: {}", file, where, what));
}

bool ContentFile::Number(const nlohmann::json& object, std::string_view where, const char* key, float& out,
                         float min, float max) {
    const auto it = object.find(key);
    // A missing number is no fault: out keeps the value the caller put there, which serves as the
    // default.
    if (it == object.end()) return true;
    // The type test comes first because get<double> throws on a string. Both bounds are allowed
    // values, and a NaN needs the isfinite test since it would pass both comparisons.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
        it->get<double>() > max) {
        Problem(where, fmt::format("'{}' must be a number from {} to {}", key, min, max));
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ContentFile::Name(const nlohmann::json& object, std::string_view where, std::string& out) {
    const auto it = object.find("name");
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
        Problem(where, "'name' must be a non-empty string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ContentFile::Path(const nlohmann::json& object, std::string_view where, const char* key,
                       std::string_view prefix, std::string& out) {
    const auto it = object.find(key);
    // The prefix is compared as plain text, so its closing slash matters: "Images/" turns down
    // "ImagesOld/a".
    if (it == object.end() || !it->is_string() || !engine::IsSafeAssetPath(it->get<std::string>()) ||
        !it->get<std::string>().starts_with(prefix)) {
        Problem(where, fmt::format("'{}' must be a resource path under {}", key, prefix));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ContentFile::Picture(const nlohmann::json& object, std::string_view where, const char* key,
                          std::string& out) {
    if (!Path(object, where, key, "Images/", out)) return false;
    // By now out holds the path even if the load fails, so callers must go by the result, not by
    // out.
    if (checkPictures && !engine::Resources::LoadSprite(out, engine::Resources::Missing::Quiet)) {
        Problem(where, fmt::format("the picture {} is missing or cannot be read", out));
        return false;
    }
    return true;
}

void LogProblems(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) engine::Log::Warning("{}", p);
}

std::size_t ContentFile::Entries(const nlohmann::json& list, std::string_view where) {
    // Callers must loop up to the returned count, not list.size(), for the limit to hold.
    if (list.size() <= kMaxListEntries) return list.size();
    Problem(where, fmt::format("{} entries; only the first {} are read", list.size(), kMaxListEntries));
    return kMaxListEntries;
}

ContentFile ParseContent(std::string_view text, std::string_view name) {
    ContentFile out;
    out.file = std::string(name);
    if (auto note = engine::NulByteNote(text)) out.Problem("", *note);
    // Depth is measured on the raw text, so content nested too deeply is turned down before a tree
    // is built. A NUL note above, by contrast, does not stop the parse.
    if (const std::size_t depth = engine::JsonDepth(text); depth > engine::kMaxJsonDepth) {
        out.Problem("", fmt::format("nests {} levels deep, more than the {} content may", depth,
                                    engine::kMaxJsonDepth));
        return out;
    }
    // The false turns exceptions off; broken text comes back as a discarded value instead.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        out.Problem("", "not a JSON object");
    else
        out.root = std::move(root);
    return out;
}

ContentFile ReadContent(std::string_view name) {
    const auto path = engine::Resources::assetsFolder() / "data" / std::string(name);
    std::string text, error;
    if (!engine::ReadFileText(path, text, error)) {
        ContentFile out;
        out.file = std::string(name);
        out.Problem("", error);
        return out;
    }
    ContentFile out = ParseContent(text, name);
    // From here on Picture also tries to load each sprite, beyond checking the form of its path.
    out.checkPictures = true;
    return out;
}

}  // namespace minigames
