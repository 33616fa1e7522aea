/*
 * Finds the game's assets by looking for strings/en.json in a short list of candidate folders.
 * FindAssetsFolder records the places it considers and stops at the first match;
 * MissingAssetsMessage turns that record into the text for a failed search.
 */
#include "engine/resources/AssetsFolder.h"

#include <cstdlib>

namespace engine {
namespace fs = std::filesystem;

namespace {
bool HoldsAssets(const fs::path& folder) {
    // With an error code, a folder that cannot be read counts as a miss instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(folder / "strings" / "en.json", ec);
}
}  // namespace

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty result makes FindAssetsFolder leave out the places derived from the program's
    // folder.
    if (ec || self.empty()) return {};
    return self.parent_path();
}

AssetsLookup FindAssetsFolder(const fs::path& executableFolder) {
    AssetsLookup lookup;
    // A variable that is set and not empty is the only place tried, with no fallback.
    if (const char* variable = std::getenv(kAssetsVariable); variable && *variable) {
        lookup.fromVariable = true;
        lookup.tried.emplace_back(variable);
    } else if (!executableFolder.empty()) {
        lookup.tried.push_back(executableFolder / "assets");
        // For a program in /usr/bin this lies under /usr/share.
        lookup.tried.push_back((executableFolder.parent_path() / "share" / "brindlecote"));
    }
    for (const fs::path& candidate : lookup.tried)
        if (HoldsAssets(candidate)) {
            lookup.folder = candidate;
            break;
        }
    return lookup;
}

std::string MissingAssetsMessage(const AssetsLookup& lookup) {
    std::string places;
    for (const fs::path& p : lookup.tried) places += (places.empty() ? "" : " and ") + p.string();
    if (places.empty()) places = "nowhere: the program's own folder is unknown";
    std::string hint = lookup.fromVariable ? std::string(kAssetsVariable) + " names a folder without them"
                                           : "set " + std::string(kAssetsVariable) + " to the assets folder";
    return "brindlecote: the game's assets are missing (looked in " + places + "); " + hint;
}

}  // namespace engine
