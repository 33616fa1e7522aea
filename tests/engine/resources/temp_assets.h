#pragma once
// A throwaway assets folder for resource tests: files are written into it, Resources looks there,
// and both are put back when the test ends. The fonts and the string tables, which the game reads
// from the same folder, are links to the real ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "test_paths.h"

namespace enginetest {

class TempAssets {
  public:
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("brindlecote_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        LinkFontsAndStrings(root_);
        engine::Resources::SetAssetsFolder(root_);
    }
    ~TempAssets() {
        engine::Resources::SetAssetsFolder(testpaths::kAssets);
        engine::Resources::ClearPrefabs();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path Write(const std::string& relative, const std::string& content) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    std::filesystem::path Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        return Write(relative, std::string(bytes.begin(), bytes.end()));
    }

    static void LinkFontsAndStrings(const std::filesystem::path& folder) {
        const std::filesystem::path real = testpaths::kAssets;
        std::filesystem::create_directories(folder);
        for (const char* name : {"fonts", "strings"})
            std::filesystem::create_directory_symlink(real / name, folder / name);
    }

  private:
    std::filesystem::path root_;
};

// A 16-bit mono WAV of the given samples at 1000 Hz.
inline std::vector<std::uint8_t> MonoWav(const std::vector<std::int16_t>& samples,
                                         std::uint32_t rate = 1000) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](unsigned v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    auto id = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(s[i]));
    };
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    id("RIFF");
    u32(36 + dataBytes);
    id("WAVE");
    id("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    id("data");
    u32(dataBytes);
    for (std::int16_t s : samples) u16(std::uint16_t(s));
    return b;
}

}  // namespace enginetest
