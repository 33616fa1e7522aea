// The menus' gallery entries (tools/gallery.d/menu_*) run as the gallery runs them, and a German
// player meets no English label on any menu screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/localization/LocalizedText.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/menu_fixture.h"
#include "game/night/Parameters.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MenuGallery, EveryEntryRunsWithItsSettingsAndWritesItsScreenshots) {
    const fs::path entries = fs::path(BRINDLECOTE_ASSETS_DIR).parent_path() / "tools" / "gallery.d";
    int checked = 0;
    for (const auto& file : fs::directory_iterator(entries)) {
        const std::string name = file.path().stem().string();
        if (file.path().extension() != ".args" || !name.starts_with("menu_")) continue;
        const fs::path dir = fs::temp_directory_path() / ("brindlecote-menu-gallery-" + std::to_string(::getpid()) + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        if (fs::exists(entries / (name + ".settings")))
            fs::copy_file(entries / (name + ".settings"), dir / "data" / "settings.json");
        std::string env;
        std::istringstream envLines(fs::exists(entries / (name + ".env")) ? Read(entries / (name + ".env")) : "");
        for (std::string line; std::getline(envLines, line);)
            if (!line.empty()) env += "'" + line + "' ";
        std::string args = Read(file.path());
        args.erase(args.find_last_not_of("\n") + 1);
        const fs::path script = entries / (name + ".script");
        const std::string cmd = "cd '" + dir.string() + "' && env " + env + BRINDLECOTE_BINARY + " --headless " + args +
                                " --script '" + script.string() + "' --data-dir data > /dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name;
        std::istringstream lines(Read(script));
        int shots = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("screenshot ")) continue;
            ++shots;
            EXPECT_TRUE(fs::exists(dir / line.substr(11))) << name << ": " << line.substr(11);
        }
        EXPECT_GT(shots, 0) << name;
        fs::remove_all(dir);
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

class GermanMenus : public menutest::MenuTest {
  protected:
    // Every label of the scene that comes from a table, compared with the same entry in English.
    void ExpectNoEnglish(const std::string& where) {
        // Words that German writes as English does.
        const std::set<std::string> same{"Menu/normal", "Menu/action_Pause", "Keys/Tab", "Keys/Escape"};
        const auto labels = engine::SceneManager::Current()->FindAll([](const engine::GameObject& o) {
            return o.activeInHierarchy() && o.GetComponent<engine::LocalizedText>();
        });
        ASSERT_FALSE(labels.empty()) << where;
        // A label set in code rather than from a table must not be an English text of the tables.
        static const std::set<std::string> english = [] {
            std::set<std::string> all;
            const auto tables = nlohmann::json::parse(Read(fs::path(BRINDLECOTE_ASSETS_DIR) / "strings" / "en.json"));
            for (const auto& [table, entries] : tables.items())
                for (const auto& [key, text] : entries.items())
                    if (text.is_string() && key != "langCode") all.insert(text.get<std::string>());
            return all;
        }();
        const auto plain = engine::SceneManager::Current()->FindAll([](const engine::GameObject& o) {
            return o.activeInHierarchy() && o.GetComponent<engine::Text>() && !o.GetComponent<engine::LocalizedText>();
        });
        for (auto* o : plain) {
            const std::string& shown = o->GetComponent<engine::Text>()->text();
            if (shown == "Normal" || shown == "Pause") continue;
            EXPECT_FALSE(english.contains(shown)) << where << ": " << o->Path() << " shows \"" << shown << "\"";
        }
        for (auto* o : labels) {
            auto* entry = o->GetComponent<engine::LocalizedText>();
            if (entry->key().empty() || same.contains(entry->table() + "/" + entry->key())) continue;
            const std::string shown = o->GetComponent<engine::Text>()->text();
            engine::Localization::SetSelectedLocale("en");
            const std::string english = engine::Localization::GetString(entry->table(), entry->key());
            engine::Localization::SetSelectedLocale("de");
            EXPECT_NE(shown, english) << where << ": " << o->Path();
        }
    }
};

TEST_F(GermanMenus, NoScreenShowsAnEnglishLabel) {
    Parameters::SetMaxCompletedNight(2);
    Parameters::SetSelectedLanguage(1);
    engine::Localization::SetSelectedLocale("de");
    Open("MainMenu");
    Tap("SettingsButton");
    Seconds(1.1);
    ExpectNoEnglish("main menu with its drawer");
    for (int n = 1; n <= 8; ++n) {
        Get<MainMenuController>("MainMenu").OpenNewspaper(n);
        Frames(1);
        ExpectNoEnglish("newspaper " + std::to_string(n));
    }
    for (const char* scene : {"Information", "CustomNightmareSettings", "Settings"}) {
        Open(scene);
        ExpectNoEnglish(scene);
    }
}

}  // namespace
