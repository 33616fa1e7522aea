/*
 * Reads a cutscene description from JSON text into a VideoClip and answers timing and caption
 * questions about its shots. Resources reach it through ResourceKind::Read, which loads the file
 * and hands the text to ParseCutscene. The parser tests the raw text first, then the JSON, then
 * each shot field by field through a Checker, and lays the shots end to end. The first fault ends
 * the parse with a message naming the file and usually the place, so a half-read clip is never
 * returned.
 */
#include "engine/video/VideoClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/Files.h"
#include "engine/resources/Resources.h"

namespace engine {

// Local time counts from the start of the shot. With a duration of 4, fadeIn 1 and fadeOut 2, the
// alpha is 0.5 at 0.5 s, 1 at 1.5 s and 0.5 again at 3 s. A fade of zero is skipped, which also
// avoids dividing by it, and times outside the shot are clamped.
float VideoShot::AlphaAt(float local) const {
    float alpha = 1;
    if (fadeIn > 0 && local < fadeIn) alpha = local / fadeIn;
    if (fadeOut > 0 && local > duration - fadeOut) alpha = std::min(alpha, (duration - local) / fadeOut);
    return std::clamp(alpha, 0.0f, 1.0f);
}

// Tries the key in the "Cutscenes" table, then the shot's own table and entry, then the literal
// caption. A key the localization lacks falls through to the next source, so the literal serves as
// the fallback.
std::string CaptionOf(const VideoShot& shot) {
    if (!shot.captionKey.empty() && Localization::HasString("Cutscenes", shot.captionKey))
        return Localization::GetString("Cutscenes", shot.captionKey);
    if (!shot.captionTable.empty() && Localization::HasString(shot.captionTable, shot.captionEntry))
        return Localization::GetString(shot.captionTable, shot.captionEntry);
    return shot.caption;
}

// Relies on shots being in ascending order of start. With starts 0, 3 and 5, a time of 3 gives
// shot 1, because a boundary belongs to the later shot. Times before the first start give 0, times
// past the end give the last shot, and no shots give -1.
int VideoClip::ShotAt(float t) const {
    if (shots.empty()) return -1;
    for (std::size_t i = 0; i + 1 < shots.size(); ++i)
        if (t < shots[i + 1].start) return int(i);
    return int(shots.size()) - 1;
}

namespace video {
namespace {

using json = nlohmann::json;

// Collects the first fault as "file: where: what".
struct Checker {
    // A view, so the caller's file name must outlive the checker.
    std::string_view file;
    std::string error;

    // Returns false in every case, so a check can report and fail in one return statement. Later
    // faults do not overwrite the first.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty())
            error = where.empty() ? fmt::format("{}: {}", file, what)
                                  : fmt::format("{}: {}: {}", file, where, what);
        return false;
    }

    // Refusing unknown keys turns a misspelt optional field into an error that lists the accepted
    // names, where it would otherwise be silently ignored.
    bool OnlyKeys(const json& object, const std::string& where,
                  std::initializer_list<std::string_view> keys) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
            std::string allowed;
            for (std::string_view k : keys) allowed += (allowed.empty() ? "" : ", ") + std::string(k);
            return Fail(where, fmt::format("unknown key \"{}\" (expected {})", key, allowed));
        }
        return true;
    }

    bool String(const json& object, const std::string& where, const char* key, bool required,
                std::string& out) {
        auto it = object.find(key);
        // A missing optional key succeeds and leaves out at its default. A key present with the
        // wrong type fails even when optional.
        if (it == object.end()) return required ? Fail(where, fmt::format("\"{}\" is missing", key)) : true;
        if (!it->is_string()) return Fail(where, fmt::format("\"{}\" must be a string", key));
        out = it->get<std::string>();
        return true;
    }

    bool Path(const json& object, const std::string& where, const char* key, bool required,
              std::string_view prefix, std::string& out) {
        if (!String(object, where, key, required, out)) return false;
        // An optional path written as an empty string counts as not given and skips the path
        // rules.
        if (out.empty() && !required) return true;
        if (!IsSafeAssetPath(out))
            return Fail(
                where,
                fmt::format("\"{}\" must be a relative resource path, without '.', '..', '\\' or ':' ({:?})",
                            key, out));
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The size comparison refuses the bare folder, such as "Images/" with no name
        // after it.
        if (out.rfind(prefix, 0) != 0 || out.size() == prefix.size())
            return Fail(where, fmt::format("\"{}\" must be a path under {} ({:?})", key, prefix, out));
        return true;
    }

    bool Seconds(const json& object, const std::string& where, const char* key, bool required, float& out) {
        auto it = object.find(key);
        if (it == object.end()) return required ? Fail(where, fmt::format("\"{}\" is missing", key)) : true;
        if (!it->is_number()) return Fail(where, fmt::format("\"{}\" must be a number of seconds", key));
        // Range checks run on the double, before narrowing to float. Zero passes here because a
        // fade may be zero; ParseCutscene refuses a zero duration itself.
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < 0)
            return Fail(where, fmt::format("\"{}\" must not be negative ({})", key, v));
        if (v > kMaxShotSeconds)
            return Fail(where, fmt::format("\"{}\" is over {} seconds ({})", key, kMaxShotSeconds, v));
        out = float(v);
        return true;
    }

    // {"from": [x, y, scale], "to": [x, y, scale]}: canvas units and a scale over 0, at most 10.
    bool Move(const json& object, const std::string& where, const char* key, VideoMove& out) {
        // The key must exist, so callers test contains first.
        const json& m = object.at(key);
        const std::string at = where + "." + key;
        if (!m.is_object()) return Fail(at, "must be an object with \"from\" and \"to\"");
        // "image" is accepted because figures share this function and carry one; for a pan, the
        // caller refuses it afterwards.
        if (!OnlyKeys(m, at, {"from", "to", "image"})) return false;
        for (const char* end : {"from", "to"}) {
            auto it = m.find(end);
            if (it == m.end()) return Fail(at, fmt::format("\"{}\" is missing", end));
            // Once ok turns false the loop stops, so no element is read from a value that is not
            // an array of three. The limit of 10000 applies to all three numbers, and the scale is
            // then held to its narrower range.
            bool ok = it->is_array() && it->size() == 3;
            double v[3] = {0, 0, 0};
            for (std::size_t i = 0; ok && i < 3; ++i) {
                ok = (*it)[i].is_number();
                if (ok) v[i] = (*it)[i].get<double>();
                ok = ok && std::isfinite(v[i]) && std::fabs(v[i]) <= 10000;
            }
            if (!ok || v[2] <= 0 || v[2] > 10)
                return Fail(
                    at, fmt::format("\"{}\" must be [x, y, scale] with a scale over 0 and at most 10", end));
            (std::string_view(end) == "from" ? out.from : out.to) = {float(v[0]), float(v[1])};
            (std::string_view(end) == "from" ? out.fromScale : out.toScale) = float(v[2]);
        }
        return true;
    }
};

}  // namespace

Loaded<const VideoClip> ParseCutscene(std::string_view text, std::string name, std::string_view file) {
    using Result = Loaded<const VideoClip>;
    Checker check{file, {}};
    // The size limit comes first, so the scans and the parser below work on a bounded text.
    if (text.size() > kMaxCutsceneBytes)
        return Result::Fail(fmt::format("{}: larger than {} bytes", file, kMaxCutsceneBytes));

    // A cutscene is read strictly: a NUL byte (the parser would stop there) or nesting deeper than a
    // cutscene has refuses it.
    if (auto note = NulByteNote(text)) return Result::Fail(fmt::format("{}: {}", file, *note));
    // Depth is measured on the raw text, before the parser builds any tree from it.
    if (const std::size_t depth = JsonDepth(text); depth > kMaxJsonDepth)
        return Result::Fail(fmt::format("{}: nests {} levels deep, more than the {} a cutscene may", file,
                                        depth, kMaxJsonDepth));
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // The library's message says where ("parse error at line 3, column 5: ..."); drop its id prefix.
        std::string what = e.what();
        // Cuts "[json.exception.parse_error.101] parse error at ..." down to "parse error at ...".
        // A message without that prefix is kept whole.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        return Result::Fail(fmt::format("{}: bad JSON: {}", file, what));
    }

    auto clip = std::make_shared<VideoClip>();
    clip->name = std::move(name);
    if (!root.is_object()) return Result::Fail(fmt::format("{}: the top level must be an object", file));
    if (!check.OnlyKeys(root, "", {"title", "score", "shots"}) ||
        !check.String(root, "", "title", true, clip->title) ||
        !check.Path(root, "", "score", false, "Audio/", clip->score))
        return Result::Fail(check.error);
    auto shots = root.find("shots");
    if (shots == root.end()) return Result::Fail(fmt::format("{}: \"shots\" is missing", file));
    if (!shots->is_array() || shots->empty())
        return Result::Fail(fmt::format("{}: \"shots\" must be a non-empty array", file));

    float start = 0;
    for (std::size_t i = 0; i < shots->size(); ++i) {
        const json& s = (*shots)[i];
        const std::string where = fmt::format("shots[{}]", i);
        if (!s.is_object()) return Result::Fail(fmt::format("{}: {}: must be an object", file, where));
        VideoShot shot;
        // The chain stops at the first failing check, so the order of the checks decides which
        // fault of a shot is reported.
        const bool ok = check.OnlyKeys(s, where,
                                       {"image", "caption", "captionKey", "captionTable", "captionEntry",
                                        "sound", "duration", "fadeIn", "fadeOut", "pan", "figure"}) &&
                        check.Path(s, where, "image", true, "Images/", shot.image) &&
                        check.String(s, where, "caption", false, shot.caption) &&
                        check.String(s, where, "captionKey", false, shot.captionKey) &&
                        check.String(s, where, "captionTable", false, shot.captionTable) &&
                        check.String(s, where, "captionEntry", false, shot.captionEntry) &&
                        check.Path(s, where, "sound", false, "Audio/", shot.sound) &&
                        check.Seconds(s, where, "duration", true, shot.duration) &&
                        check.Seconds(s, where, "fadeIn", false, shot.fadeIn) &&
                        check.Seconds(s, where, "fadeOut", false, shot.fadeOut);
        if (!ok) return Result::Fail(check.error);
        if (s.contains("pan")) {
            if (!check.Move(s, where, "pan", shot.pan)) return Result::Fail(check.error);
            if (s.at("pan").contains("image"))
                return Result::Fail(
                    fmt::format("{}: {}.pan: unknown key \"image\" (expected from, to)", file, where));
            // Records that the shot has a pan at all, since the default move values alone do not
            // say so.
            shot.panned = true;
        }
        if (s.contains("figure")) {
            if (!check.Move(s, where, "figure", shot.figureMove)) return Result::Fail(check.error);
            if (!s.at("figure").is_object() ||
                !check.Path(s.at("figure"), where + ".figure", "image", true, "Images/", shot.figure))
                return Result::Fail(check.error);
        }
        // Both empty or both filled passes. An empty string counts as not given, so a table with
        // an empty entry is refused.
        if (shot.captionTable.empty() != shot.captionEntry.empty())
            return Result::Fail(
                fmt::format("{}: {}: \"captionTable\" and \"captionEntry\" go together", file, where));
        if (shot.duration <= 0)
            return Result::Fail(fmt::format("{}: {}: \"duration\" must be greater than 0", file, where));
        // Keeps the two fades from overlapping: in a 4 s shot, fades of 2 and 2 pass, while 2 and
        // 3 are refused. AlphaAt can therefore reach full opacity in every shot accepted here.
        if (shot.fadeIn + shot.fadeOut > shot.duration)
            return Result::Fail(fmt::format("{}: {}: fades ({} + {} s) are longer than the shot ({} s)", file,
                                            where, shot.fadeIn, shot.fadeOut, shot.duration));
        // Starts are running sums: durations 3, 2 and 4 give starts 0, 3 and 5 and a clip length
        // of 9. As each duration is above zero, the order ShotAt depends on follows.
        shot.start = start;
        start += shot.duration;
        clip->shots.push_back(std::move(shot));
    }
    clip->length = start;
    return {std::move(clip), {}};
}

}  // namespace video
// Unreadable and invalid files both end as a logged warning and a null clip, so the parser's
// message reaches the log and not the caller.
VideoClipRef ResourceKind<VideoClip>::Read(const std::filesystem::path& file, std::string_view path) {
    std::string text, error;
    if (!ReadFileText(file, text, error)) {
        Log::Warning("Resources: {}", error);
        return nullptr;
    }
    auto clip = video::ParseCutscene(text, std::string(path), file.string());
    if (!clip) {
        Log::Warning("Resources: {}", clip.error);
        return nullptr;
    }
    return clip.value;
}

std::shared_ptr<const VideoClip> Resources::LoadCutscene(std::string_view path, Missing missing) {
    return Load<VideoClip>(path, missing);
}

}  // namespace engine
