// The menus' gallery entries (tools/gallery.d/menu_*) run as the gallery runs them, and a German
// player meets no English label on any menu screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/localization/LocalizedText.h"
#include "gallery_entries.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/menu_fixture.h"
#include "game/profile/Parameters.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

using gallerytest::Read;

// The count is a floor: new entries can be added freely, while a prefix that matches too few
// entries fails here.
TEST(MenuGallery, EveryEntryRunsWithItsSettingsAndWritesItsScreenshots) {
    EXPECT_GE(gallerytest::RunEntries("menu_"), 8);
}

class GermanMenus : public menutest::MenuTest {
  protected:
    // Every label of the scene that comes from a table, compared with the same entry in English.
    void ExpectNoEnglish(const std::string& where) {
        // Words that German writes as English does.
        const std::set<std::string> same{"Menu/normal",    "Menu/action_Pause", "Keys/Tab",
                                         "Keys/Escape",    "Enemies/Bert",      "Enemies/Garry",
                                         "Enemies/Ronald", "Enemies/Polly",     "Enemies/Muskduck"};
        // Only labels on show count, so a closed panel is checked only once the test has opened
        // it.
        const auto labels = engine::SceneManager::Current()->FindAll([](const engine::GameObject& o) {
            return o.activeInHierarchy() && o.GetComponent<engine::LocalizedText>();
        });
        // Without labels both loops below would pass with nothing compared. The assertion leaves
        // only this helper, so the test goes on to its next screen.
        ASSERT_FALSE(labels.empty()) << where;
        // A label set in code rather than from a table must not be an English text of the tables.
        static const std::set<std::string> english = [] {
            // Filled on the first call and kept for the later screens. The file nests entries
            // inside tables; langCode is left out because it is no text for a label.
            std::set<std::string> all;
            const auto tables =
                nlohmann::json::parse(Read(fs::path(testpaths::kAssets) / "strings" / "en.json"));
            for (const auto& [table, entries] : tables.items())
                for (const auto& [key, text] : entries.items())
                    if (text.is_string() && key != "langCode") all.insert(text.get<std::string>());
            return all;
        }();
        const auto plain = engine::SceneManager::Current()->FindAll([](const engine::GameObject& o) {
            return o.activeInHierarchy() && o.GetComponent<engine::Text>() &&
                   !o.GetComponent<engine::LocalizedText>();
        });
        for (auto* o : plain) {
            const std::string& shown = o->GetComponent<engine::Text>()->text();
            // The set holds table keys, not texts. An enemy's name equals its key, so "Bert" is
            // found as "Enemies/Bert", but "Normal" and "Pause" differ from their keys and are
            // named directly.
            if (shown == "Normal" || shown == "Pause" || same.contains("Enemies/" + shown)) continue;
            EXPECT_FALSE(english.contains(shown))
                << where << ": " << o->Path() << " shows \"" << shown << "\"";
        }
        for (auto* o : labels) {
            auto* entry = o->GetComponent<engine::LocalizedText>();
            if (entry->key().empty() || same.contains(entry->table() + "/" + entry->key())) continue;
            // A copy, because changing the locale rewrites the labels on screen and the German
            // text has to survive that.
            const std::string shown = o->GetComponent<engine::Text>()->text();
            engine::Localization::SetSelectedLocale("en");
            const std::string english = engine::Localization::GetString(entry->table(), entry->key());
            // German has to be back before the next label is read, or that label would show
            // English and fail.
            engine::Localization::SetSelectedLocale("de");
            EXPECT_NE(shown, english) << where << ": " << o->Path();
        }
    }
};

TEST_F(GermanMenus, NoScreenShowsAnEnglishLabel) {
    // With two nights won, nights 1 to 3 are open and 4 to 7 still show their hints, so the locked
    // texts are compared too.
    Parameters::SetMaxCompletedNight(2);
    // A stored language keeps the first start's chooser from covering the menu.
    Parameters::SetSelectedLanguage(1);
    engine::Localization::SetSelectedLocale("de");
    Open("MainMenu");
    Tap("SettingsButton");
    Seconds(1.1);
    ExpectNoEnglish("main menu with its drawer");
    for (int n = 1; n <= 8; ++n) {
        // Called on the controller because the buttons of the locked nights take no press. Each
        // paper replaces the one before it.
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
