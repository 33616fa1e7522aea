#pragma once
// Where the player's data lives (settings.json, analytics/). The runner's --data-dir sets an override
// (tests and portable installs); otherwise it is $XDG_DATA_HOME/brindlecote, or
// ~/.local/share/brindlecote when XDG_DATA_HOME is unset.
//
//   engine::SetDataFolderOverride(options.dataDir);    // empty keeps the default
//   engine::Settings::Open(engine::DataFolder());
//
// An empty or relative XDG_DATA_HOME or HOME is ignored (a folder would otherwise be made relative to
// wherever the game was started); the account's home from the password database is the last resort.
//
// Earlier builds kept the data in .../Brindlecote/Brindlecote. The first start that finds that folder
// and no new one moves it over whole (a rename, so nothing is copied or lost) and removes the empty
// parent; when the move fails the old folder stays in use and the log says why.
#include <filesystem>

namespace engine {

std::filesystem::path DataFolder();
// Where caches live (the window's rasters): $XDG_CACHE_HOME/brindlecote, or ~/.cache/brindlecote.
// Deleting it costs only time. With a data folder override it is the folder "cache" inside that
// one, so a test or a portable install writes nowhere else. Rasters that earlier versions kept in
// the data folder are removed (the player's settings and progress there are not touched).
// Empty when there is no folder for it.
std::filesystem::path CacheFolder();
// An empty path removes the override.
void SetDataFolderOverride(const std::filesystem::path& folder);

}  // namespace engine
