#pragma once
// Files that are replaced whole, never torn: the new content goes to a temporary file in the same
// folder, which is flushed to disk and renamed over the old file; then the folder is flushed so the
// rename itself survives a power cut. A crash at any point leaves the old file or the new one.
//
//   std::string why;
//   if (!WriteFileAtomically(folder / "settings.json", text, why)) Log::Warning("... {}", why);
//
// Temporary files are named target + ".tmp." + six random characters; RemoveStaleTemporaries clears
// the ones a killed process left behind.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// False when the new content could not be put in place; the old file is then untouched and `error`
// says which step failed and why. When the file is in place but the folder could not be flushed
// (the rename might not survive a power cut), it returns true with *durable false and `error` saying
// why; *durable is true otherwise.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents, std::string& error,
                         bool* durable = nullptr);

// Tests: replaces the fsync of a folder (nullptr restores it), to see a failing one or which are flushed.
using FolderSync = int (*)(int fd);
void SetFolderSyncForTesting(FolderSync sync);

void RemoveStaleTemporaries(const std::filesystem::path& target);

// Makes the folder and the missing ones above it, each flushed into its parent as it is made (a new
// folder's name is only on disk once its parent is flushed). False with `error` set when a folder
// cannot be made or flushed; true at once when the folder is there.
bool CreateFoldersDurably(const std::filesystem::path& folder, std::string& error);
// Flushes the folder that holds `path`, after a file was created in it.
bool SyncParentFolder(const std::filesystem::path& path, std::string& error);

// The whole file, or nullopt with `error` set (a missing file sets `missing`). Files above maxBytes
// are refused rather than read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error, bool& missing,
                                         std::size_t maxBytes = std::size_t(16) << 20);

// Renames file to the first free name of file + suffix, file + suffix + ".1", ".2", ...; returns the
// new path, or an empty path with `error` set. An existing file is never replaced.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view suffix,
                                std::string& error);

// Keeps a damaged file under a dated name, file + suffix + "-YYYYMMDDTHHMMSSZ" (UTC; ".1", ".2", ...
// after it when that name is taken), and then removes the oldest dated copies beyond the newest
// `keep`. Returns the new path, or an empty path with `error` set.
std::filesystem::path MoveAsideDated(const std::filesystem::path& file, std::string_view suffix,
                                     std::size_t keep, std::string& error);

}  // namespace engine
