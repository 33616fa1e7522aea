#pragma once
// Where the game's assets are, found at start from where the program is rather than from where it was
// built, so a moved build tree or an installed game finds its art:
//   1. $BRINDLECOTE_ASSETS when set (development: another checkout's assets); nothing else is tried
//   2. <folder of the executable>/assets              (the build tree links it to the sources)
//   3. <folder of the executable>/../share/brindlecote (installed: /usr/bin and /usr/share)
// A folder counts when it holds the English string table, which every build ships.
//
//   auto found = engine::FindAssetsFolder(engine::ExecutableFolder());
//   if (found.folder.empty()) { fputs(engine::MissingAssetsMessage(found).c_str(), stderr); return 1; }
//   engine::Resources::SetAssetsFolder(found.folder);
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

inline constexpr const char* kAssetsVariable = "BRINDLECOTE_ASSETS";

struct AssetsLookup {
    std::filesystem::path folder;              // empty when none was found
    std::vector<std::filesystem::path> tried;  // in the order they were looked at
    bool fromVariable = false;                 // the variable chose the one place to look
};

// The folder of the running program (through /proc/self/exe), or empty when it cannot be told.
std::filesystem::path ExecutableFolder();
AssetsLookup FindAssetsFolder(const std::filesystem::path& executableFolder);
// One line for the player: where the game looked and how to point it elsewhere.
std::string MissingAssetsMessage(const AssetsLookup& lookup);

}  // namespace engine
