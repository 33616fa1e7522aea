#pragma once
// Where the player's data lives (settings.json, analytics/). The runner's --data-dir sets an override
// (tests and portable installs); otherwise it is SDL's per-user preference folder, which on Linux is
// $XDG_DATA_HOME/Brindlecote/Brindlecote or ~/.local/share/Brindlecote/Brindlecote.
//
//   engine::SetDataFolderOverride(options.dataDir);    // empty keeps the default
//   engine::Settings::Open(engine::DataFolder());
//
// An empty or relative XDG_DATA_HOME or HOME is ignored (SDL would otherwise build a folder at the
// root of the file system); the account's home from the password database is the last resort.
#include <filesystem>

namespace engine {

std::filesystem::path DataFolder();
// An empty path removes the override.
void SetDataFolderOverride(const std::filesystem::path& folder);

}  // namespace engine
