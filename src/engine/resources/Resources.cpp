/*
 * Turns resource paths into sprites, files of other kinds and registered prefabs. A file load goes
 * through Cached, which runs the loader only for a path it has not met; the loader has Find map
 * the path to a file under the assets folder, then reads it. The caches live in State, reached
 * through Engine::Service, while the assets folder is one static for the whole program. Changing
 * that folder therefore has to empty the file caches, which SetAssetsFolder does.
 */
#include "engine/resources/Resources.h"

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/Files.h"
#include "engine/resources/ImageSize.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImageExtensions[] = {".svg", ".png"};
const FileKind kImages{"Images/", "images", kImageExtensions};

struct State {
    // Cached by path, failures included (as null) so each is looked up and reported once.
    std::map<std::string, SpriteRef, std::less<>> sprites;
    // A shared_ptr<const void> made from a typed shared_ptr still destroys the object as its real
    // type, so one map can own several kinds.
    std::map<std::string, std::shared_ptr<const void>, std::less<>> files;  // of the other kinds
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs;
};
// Where this program's assets are: found once at its start (AssetsFolder.h), for every engine it makes.
fs::path& AssetsFolderPath() {
    static fs::path folder = "assets";
    return folder;
}
State& S() {
    return Engine::Service<State>();
}

// Why a lookup found no file. A refused path is a fault in code or data, worth a warning even in a
// quiet load; a file that is simply absent is reported only when the caller expects it.
enum class NotFound { Missing, Refused };

void Report(Resources::Missing missing, NotFound reason, std::string_view message) {
    if (reason == NotFound::Refused || missing == Resources::Missing::Warn)
        Log::Warning("Resources: {}", message);
}

// True when file, with links resolved, lies inside folder.
bool Inside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    // Both paths are resolved and then compared component by component, not as text, so
    // /a/assets2/x does not pass as inside /a/assets. A trailing slash on the base shows up as an
    // empty last component, which the return line lets through.
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return b == base.end() || (std::next(b) == base.end() && b->empty());
}

// The existing file for path under kind, or empty with the reason and a message.
fs::path Find(const FileKind& kind, std::string_view path, NotFound& reason, std::string& why) {
    // Set before the first return, because callers pass reason uninitialised. It becomes Missing
    // only once the extensions have run out.
    reason = NotFound::Refused;
    if (!IsSafeAssetPath(path)) {
        why = fmt::format(
            "refused path {:?}: a resource path is relative, of names separated by '/', "
            "without '.', '..', '\\' or ':'",
            path);
        return {};
    }
    if (!path.starts_with(kind.prefix) || path.size() == kind.prefix.size()) {
        why = fmt::format("{:?} is not a path under {}", path, kind.prefix);
        return {};
    }
    const fs::path base =
        AssetsFolderPath() / kind.folder / fs::path(std::string(path.substr(kind.prefix.size())));
    for (std::string_view ext : kind.extensions) {
        // The extension is appended, not replaced, so a dot in the name survives: "Images/v1.2"
        // looks for images/v1.2.svg, then images/v1.2.png.
        fs::path file = base;
        file += ext;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        if (!Inside(AssetsFolderPath(), file)) {
            why = fmt::format("{} lies outside the assets folder", file.string());
            return {};
        }
        return file;
    }
    reason = NotFound::Missing;
    std::string tried;
    for (std::string_view ext : kind.extensions) tried += (tried.empty() ? "" : " or ") + std::string(ext);
    why = fmt::format("nothing at {:?} (looked for {}{})", path, base.string(), tried);
    return {};
}

template <class Map, class LoadFile>
auto Cached(Map& cache, std::string_view path, LoadFile load) -> typename Map::mapped_type {
    // A stored null counts as a hit, so a path that failed is not looked up again until
    // ClearCache. The first load also settles the reporting: later calls get the stored result
    // without a message, whatever their Missing value.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto value = load();
    cache.emplace(std::string(path), value);
    return value;
}

}  // namespace

SpriteRef Resources::LoadSprite(std::string_view path, Missing missing) {
    return Cached(S().sprites, path, [&]() -> SpriteRef {
        std::string why;
        NotFound reason;
        const fs::path file = Find(kImages, path, reason, why);
        if (file.empty()) {
            Report(missing, reason, why);
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::string(path);
        sprite->file = file.string();
        std::string error;
        bool ok = false;
        if (file.extension() == ".svg") {
            std::string text;
            // Only the first 64 KiB are searched, so the root tag has to end within them.
            ok = ReadFileText(file, text, error) && ReadSvgSize(std::string_view(text).substr(0, 64 * 1024),
                                                                sprite->width, sprite->height, error);
        } else {
            std::vector<std::uint8_t> bytes;
            ok =
                ReadFileBytes(file, bytes, error) && ReadPngSize(bytes, sprite->width, sprite->height, error);
        }
        if (!ok) {
            // Warned about even in a quiet load, since the file exists but cannot be used.
            Log::Warning("Resources: {}: {}", file.string(), error);
            return nullptr;
        }
        return sprite;
    });
}

std::shared_ptr<const void> Resources::LoadFile(const FileKind& kind, std::string_view path, Missing missing,
                                                ReadResource read) {
    return Cached(S().files, path, [&]() -> std::shared_ptr<const void> {
        std::string why;
        NotFound reason;
        const fs::path file = Find(kind, path, reason, why);
        if (file.empty()) {
            Report(missing, reason, why);
            return nullptr;
        }
        return read(file, path);
    });
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(std::string_view path, Missing missing) {
    auto& prefabs = S().prefabs;
    // A miss is not stored here, unlike in Cached, so a prefab registered later under the path is
    // found.
    if (auto it = prefabs.find(path); it != prefabs.end()) return it->second;
    Report(missing, NotFound::Missing, fmt::format("no prefab registered as {:?}", path));
    return nullptr;
}

void Resources::RegisterPrefab(std::string path, Prefab prefab) {
    // Whoever holds the earlier prefab keeps it alive through their own shared_ptr; only later
    // loads see the new one.
    S().prefabs[std::move(path)] = std::make_shared<const Prefab>(std::move(prefab));
}

void Resources::SetAssetsFolder(fs::path folder) {
    AssetsFolderPath() = std::move(folder);
    ClearCache();
}

const fs::path& Resources::assetsFolder() {
    return AssetsFolderPath();
}

// Sprites and files already handed out stay valid, as their holders share ownership.
void Resources::ClearCache() {
    S().sprites.clear();
    S().files.clear();
}

void Resources::ClearPrefabs() {
    S().prefabs.clear();
}

}  // namespace engine
