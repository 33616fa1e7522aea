#pragma once
// Whole-file reads for the loaders. Asset files are small (a few MB at most), so a loader reads the
// file at once and parses from memory; the size cap keeps a stray huge file from exhausting memory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::uintmax_t kMaxAssetFileBytes = 64u * 1024u * 1024u;

// Reads the file into out; false with a message ("cannot open", "is larger than ...") otherwise.
bool ReadFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error);
bool ReadFileText(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace engine
