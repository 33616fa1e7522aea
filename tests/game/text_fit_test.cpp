// Every text of every state in the gallery fits its box in every language: the gallery's entries run
// with each language chosen, and the drawing warns of any label that does not fit even made smaller
// and wrapped at spaces. Those runs fit the labels without drawing the pictures or writing the PNGs
// (the runner's --labels-only); a label made too long shows that they warn as a real screenshot does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/localization/Localization.h"
#include "gallery_entries.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

class TextFit : public testing::TestWithParam<const char*> {};

TEST_P(TextFit, NoDrawnTextOverflowsItsBoxInAnyGalleryState) {
    const int language = engine::Localization::IndexOf(GetParam());
    ASSERT_GE(language, 0) << GetParam();
    gallerytest::Options options;
    options.language = language;
    options.labelsOnly = true;
    options.checkLog = [](const std::string& name, const std::string& log) {
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.find("does not fit"), std::string::npos) << name << ": " << line;
    };
    EXPECT_GT(gallerytest::RunEntries("", options), 50);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, testing::Values("en", "de", "es", "fr", "ru"),
                         [](const auto& info) { return std::string(info.param); });

// A copy of the game's assets with English labels replaced by a word too long for any box.
fs::path AssetsWithLongLabels(const fs::path& root,
                              const std::vector<std::pair<std::string, std::string>>& keys,
                              const std::string& text) {
    const fs::path assets = root / "assets";
    fs::create_directories(root);
    fs::copy(testpaths::kAssets, assets, fs::copy_options::recursive);
    nlohmann::json en = nlohmann::json::parse(gallerytest::Read(assets / "strings" / "en.json"));
    for (const auto& [table, key] : keys) {
        EXPECT_TRUE(en[table].contains(key)) << table << "/" << key;
        en[table][key] = text;
    }
    std::ofstream(assets / "strings" / "en.json") << en.dump();
    return assets;
}

TEST(TextFit, ALabelTooLongIsReportedAsARealScreenshotReportsIt) {
    struct Case {
        const char* what;
        const char* flags;
        const char* settings;  // the fresh data folder's settings.json
        const char* table;     // the label made too long
        const char* key;
    };
    const Case cases[] = {
        {"the office's hide button", "--scene Game --night 1 --difficulty Normal --seed 1", "{}", "Office",
         "hide"},
        {"the main menu's quit button", "--scene MainMenu --seed 1", R"({"SelectedLanguage": 0})", "Menu",
         "quit"},
    };
    const std::string text(160, 'W');
    const fs::path root = fs::temp_directory_path() / ("brindlecote-textfit-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const Case& c : cases) keys.emplace_back(c.table, c.key);
    const fs::path assets = AssetsWithLongLabels(root, keys, text);
    std::ofstream(root / "script.txt") << "wait 1\nscreenshot shot.png\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path runs = root / c.table;
        std::string traces[2];
        for (const bool labelsOnly : {true, false}) {
            const fs::path dir = runs / (labelsOnly ? "labels" : "png");
            fs::create_directories(dir / "data");
            std::ofstream(dir / "data" / "settings.json") << c.settings;
            const std::string command = "cd '" + dir.string() + "' && env BRINDLECOTE_ASSETS='" +
                                        assets.string() + "' " + testpaths::kGame + " --headless " + c.flags +
                                        (labelsOnly ? " --labels-only" : "") + " --script ../../script.txt" +
                                        " --data-dir data --trace trace.jsonl > log.txt 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << gallerytest::Read(dir / "log.txt");
            traces[labelsOnly] = gallerytest::Read(dir / "trace.jsonl");
            std::istringstream lines(traces[labelsOnly]);
            int warned = 0;
            for (std::string line; std::getline(lines, line);)
                if (line.find("does not fit its box") != std::string::npos) {
                    EXPECT_NE(line.find(text), std::string::npos) << line;
                    ++warned;
                }
            EXPECT_EQ(warned, 1) << (labelsOnly ? "labels only" : "png");
            EXPECT_EQ(fs::exists(dir / "shot.png"), !labelsOnly);
        }
        // The same warning, in the same frame, and nothing else different.
        EXPECT_TRUE(traces[true] == traces[false]) << "the traces of the two runs differ";
    }
    fs::remove_all(root);
}

}  // namespace
