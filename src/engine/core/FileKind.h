#pragma once
// What a path is, asked before a file from outside is opened: a FIFO blocks an open or a read until
// someone writes to it (for ever, in practice), a device may never end, and a folder reads as nothing.
//
//   if (auto kind = NotAFile(path)) return fmt::format("{} is {}, not a file", path, *kind);
//   ... then open and read it
//
// A path that does not exist is not answered here: the open that follows says so.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// "a folder", "a FIFO", "a device", "a socket" or "not a regular file"; nullopt for a regular file
// (links followed) or nothing there.
std::optional<std::string_view> NotAFile(const std::filesystem::path& path);
// The same for a mode from stat(), as for a file already open.
std::optional<std::string_view> NotAFileMode(unsigned mode);

}  // namespace engine
