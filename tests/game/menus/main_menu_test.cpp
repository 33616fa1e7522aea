// The main menu as a player meets it: which nights open, the newspaper holder, the settings drawer,
// the first start's language chooser, the difficulty toggles and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/menus/LanguageChooser.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/menu_fixture.h"
#include "game/profile/Parameters.h"

namespace {

using menutest::MenuTest;

class MainMenu : public MenuTest {
  protected:
    // A menu of a player who has chosen English before, so the drawer stays shut.
    engine::Scene& OpenMenu(int maxCompleted = 0) {
        if (maxCompleted > 0) Parameters::SetMaxCompletedNight(maxCompleted);
        Parameters::SetSelectedLanguage(0);
        return Open("MainMenu");
    }
    static MainMenuController& Controller() { return Get<MainMenuController>("MainMenu"); }
    static MainMenuUI& Ui() { return Get<MainMenuUI>("MainMenu"); }
    static float PanelX() { return Get<engine::RectTransform>("SettingsPanel").anchoredPosition.x; }
    static float GearAngle() { return Find("SettingsButton").transform.localRotation; }
    static std::vector<std::string> Papers() {
        std::vector<std::string> names;
        for (const auto& child : Find("NewspaperParrent").children()) names.push_back(child->name);
        return names;
    }
};

TEST_F(MainMenu, NightsOpenOneAfterAnotherAndTheNightmaresAfterNightSeven) {
    struct Case {
        int maxCompleted;
        int open;  // night buttons that take input
        bool nightmares;
    };
    for (const Case c : {Case{0, 1, false}, Case{3, 4, false}, Case{6, 7, false}, Case{7, 7, true}}) {
        engine::Settings::DeleteKey("MaxCompletedNight");
        OpenMenu(c.maxCompleted);
        for (int night = 1; night <= 7; ++night) {
            const std::string name = "Night" + std::to_string(night);
            const bool open = night <= c.open;
            EXPECT_EQ(open, Get<engine::Button>(name).interactable) << name << " after " << c.maxCompleted;
            // A locked night shows its padlock and what opens it, not a dimmer shade alone.
            EXPECT_EQ(!open, Find(name + "/Lock").activeSelf()) << name;
            EXPECT_EQ(!open, Find(name + "/Hint").activeSelf()) << name;
            if (!open) {
                EXPECT_EQ("Win night " + std::to_string(night - 1), TextOf(name + "/Hint"));
            }
        }
        for (const char* name : {"EndlessNightmare", "CustomNightmare"}) {
            EXPECT_EQ(c.nightmares, Get<engine::Button>(name).interactable)
                << name << " after " << c.maxCompleted;
            EXPECT_EQ(!c.nightmares, Find(std::string(name) + "/Lock").activeSelf()) << name;
        }
    }
}

TEST_F(MainMenu, OpeningAPaperReplacesTheOneThatIsOpen) {
    nighttest::TraceLog trace;
    OpenMenu(7);
    EXPECT_EQ(1u, trace.Analytics("Main Menu Open").size());
    Controller().OpenNewspaper(5);
    Frames(1);
    Controller().OpenNewspaper(2);
    Frames(1);
    EXPECT_EQ(std::vector<std::string>{"Newspaper2"}, Papers());
    EXPECT_EQ(2, Parameters::CurrentNight);

    // Closing the paper leaves the night chosen.
    Tap("ClosePaper");
    EXPECT_TRUE(Papers().empty());
    EXPECT_EQ(2, Parameters::CurrentNight);

    // A paper the build does not have: the open one goes, the night stays, the menu still works.
    Tap("Night4");
    EXPECT_EQ(4, Parameters::CurrentNight);
    Controller().OpenNewspaper(42);
    Frames(1);
    EXPECT_TRUE(Papers().empty());
    EXPECT_EQ(4, Parameters::CurrentNight);
    EXPECT_FALSE(warnings.empty());
    Tap("Night6");
    EXPECT_EQ(std::vector<std::string>{"Newspaper6"}, Papers());

    // The Custom Nightmare is night 9 whatever paper was open.
    Controller().OpenCustomNightmare();
    EXPECT_EQ(9, Parameters::CurrentNight);
    Frames(1);
    EXPECT_EQ("CustomNightmareSettings", SceneName());
}

// The environment's languages for one test, put back afterwards.
class SystemLanguage {
  public:
    SystemLanguage(const char* lcAll, const char* lang) {
        for (const char* v : kVariables) {
            const char* value = std::getenv(v);
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", nullptr);
        Set("LANG", lang);
    }
    ~SystemLanguage() {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

  private:
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(MainMenu, AFirstStartAsksForTheLanguageInEveryLanguageWithTheSystemsChosenAhead) {
    struct Case {
        const char* lcAll;
        const char* lang;
        int marked;
    };
    for (const Case c : {Case{nullptr, "de_DE.UTF-8", 1}, Case{"fr_FR.UTF-8", "de_DE.UTF-8", 3},
                         Case{nullptr, "C", 0}, Case{nullptr, "pt_BR.UTF-8", 0}, Case{nullptr, nullptr, 0}}) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-"));
        const SystemLanguage system(c.lcAll, c.lang);
        engine::Settings::DeleteKey("SelectedLanguage");
        Open("MainMenu");
        ASSERT_TRUE(Find("LanguageChooser").activeInHierarchy());
        EXPECT_EQ(c.marked, Get<LanguageChooser>("LanguageChooser").marked());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i == c.marked, Find("Choose" + std::to_string(i) + "/Chosen").activeSelf()) << i;
        EXPECT_EQ(&Get<engine::Button>("Choose" + std::to_string(c.marked)),
                  Get<MenuNavigation>("Navigation").focused());
        EXPECT_FALSE(Tappable("Night1")) << "the question comes first";
        EXPECT_FALSE(Ui().settingsUI->isOpen());
    }
    // Asked in every language at once, whatever the system's.
    EXPECT_EQ("Choose your language", TextOf("Ask0"));
    EXPECT_EQ("Wähle deine Sprache", TextOf("Ask1"));
    EXPECT_EQ("Выберите язык", TextOf("Ask4"));

    // Return takes the language chosen ahead; the chooser closes itself and never comes back.
    const SystemLanguage system(nullptr, "es_ES.UTF-8");
    engine::Settings::DeleteKey("SelectedLanguage");
    Open("MainMenu");
    Key("Return");
    EXPECT_EQ(2, Parameters::SelectedLanguage());
    EXPECT_TRUE(Find("LanguageChooser").activeInHierarchy()) << "a moment to see the choice";
    Seconds(LanguageChooser::kCloseSeconds + 0.1f);
    EXPECT_FALSE(Find("LanguageChooser").activeInHierarchy());
    EXPECT_TRUE(Tappable("Night1"));
    EXPECT_EQ("Noche 1", TextOf("Night1/Label"));
    Open("MainMenu");
    EXPECT_FALSE(Find("LanguageChooser").activeInHierarchy());
}

TEST_F(MainMenu, APressMidwayReversesTheDrawerWithoutTweensFighting) {
    OpenMenu();
    EXPECT_FLOAT_EQ(MainMenuUI::SettingsUI::kClosedX, PanelX());
    Tap("SettingsButton");
    Seconds(0.4);
    const float midway = PanelX();
    EXPECT_GT(midway, MainMenuUI::SettingsUI::kClosedX);
    Tap("SettingsButton");
    // One tween for the gear and one for the panel: the opening ones were ended, not left running.
    EXPECT_EQ(2u, engine::Tween::Count());
    float last = PanelX();
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        EXPECT_LE(PanelX(), last + 1e-3f) << "the panel went back out at frame " << i;
        last = PanelX();
    }
    EXPECT_FLOAT_EQ(MainMenuUI::SettingsUI::kClosedX, PanelX());
    EXPECT_FLOAT_EQ(0, GearAngle());

    // Two quick presses from closed end closed too.
    Tap("SettingsButton");
    Tap("SettingsButton");
    Seconds(1.1);
    EXPECT_FALSE(Ui().settingsUI->isOpen());
    EXPECT_FLOAT_EQ(MainMenuUI::SettingsUI::kClosedX, PanelX());
    EXPECT_FLOAT_EQ(0, GearAngle());
}

TEST_F(MainMenu, AChosenLanguageShowsAtOnceIsStoredAndIsReportedWhenTheMenuComesBack) {
    nighttest::TraceLog trace;
    Open("MainMenu");
    Tap("Choose2");
    EXPECT_EQ(2, Parameters::SelectedLanguage());
    EXPECT_EQ("es", engine::Localization::SelectedLocale().code);
    // Every label on screen changed with it.
    EXPECT_EQ("Noche 1", TextOf("Night1/Label"));
    EXPECT_EQ("Dificultad", TextOf("DifficultyTitle"));
    EXPECT_TRUE(trace.Analytics("Language").empty());

    Open("MainMenu");
    const auto reported = trace.Analytics("Language");
    ASSERT_EQ(1u, reported.size());
    EXPECT_EQ("Español", reported[0]["Language"]);
    EXPECT_FALSE(Ui().settingsUI->isOpen());
}

TEST_F(MainMenu, PressesWhileTheTablesLoadKeepTheFirst) {
    engine::Localization::Reset();
    engine::Localization::Initialize(engine::Localization::DefaultFolder(), 200);
    Open("MainMenu");
    Tap("Choose3");
    Tap("Choose4");
    EXPECT_EQ(3, Parameters::SelectedLanguage());
    EXPECT_EQ("en", engine::Localization::SelectedLocale().code);
    ASSERT_TRUE(RunUntil([] { return engine::Localization::isReady(); }, 5));
    Frames(1);
    EXPECT_EQ("fr", engine::Localization::SelectedLocale().code);
    EXPECT_FALSE(LanguageSettings::active);
    // Leaving the menu while a change still waits does not leave the buttons blocked for the next.
    engine::Localization::Reset();
    engine::Localization::Initialize(engine::Localization::DefaultFolder(), 600);
    Tap("SettingsButton");
    Seconds(1.1);
    Tap("Language1");
    EXPECT_TRUE(LanguageSettings::active);
    Open("Information");
    EXPECT_FALSE(LanguageSettings::active);
    EXPECT_EQ(1, Parameters::SelectedLanguage());
}

// A stored language that is no locale counts as none chosen; a whole number written as a float is the
// same choice. Whatever is wrong is said once per start of the program, not at every menu.
TEST_F(MainMenu, AStoredLanguageThatIsNoLocaleCountsAsNoneChosenAndIsWarnedAboutOncePerStart) {
    nighttest::TraceLog trace;
    struct Case {
        const char* stored;
        bool chosen;  // German, the second locale
        std::size_t warned;
    };
    const std::string german = engine::Localization::AvailableLocales().at(1).code;
    for (const Case c :
         {Case{"99", false, 1}, Case{"-7", false, 1}, Case{"1.0", true, 0}, Case{"1.5", true, 1}}) {
        SCOPED_TRACE(c.stored);
        WriteSettings(std::string("{\"SelectedLanguage\": ") + c.stored + "}");  // a new start
        engine::Localization::SetSelectedLocale(0);
        warnings.clear();
        LanguageSettings::ApplyChosenLanguage();  // as the program's start does
        for (int visit = 0; visit < 3; ++visit) {
            Open("MainMenu");
            Frames(2);
            EXPECT_EQ(!c.chosen, Find("LanguageChooser").activeInHierarchy());
        }
        EXPECT_EQ(c.chosen ? german : "en", engine::Localization::SelectedLocale().code);
        const auto aboutLanguage = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.find("anguage") != std::string::npos;
        });
        EXPECT_EQ(c.warned, std::size_t(aboutLanguage)) << testing::PrintToString(warnings);
    }
    // No language is reported for a stored one that is none.
    WriteSettings(R"({"SelectedLanguage": 99})");
    engine::Localization::SetSelectedLocale(0);
    const std::size_t reported = trace.Analytics("Language").size();
    Open("MainMenu");
    Frames(2);
    EXPECT_EQ(trace.Analytics("Language").size(), reported);
    Tap("Choose1");
    EXPECT_EQ(1, Parameters::SelectedLanguage());
}

TEST_F(MainMenu, TheDifficultyTogglesShowTheDifficultyInForce) {
    Parameters::SelectedDifficulty = Difficulty::Hard;
    OpenMenu();
    const char* names[] = {"ExtraEasy", "Easy", "Normal", "Hard", "ExtraHard"};
    for (int d = 0; d < 5; ++d) EXPECT_EQ(d == 3, Get<engine::Toggle>(names[d]).isOn()) << names[d];
    EXPECT_EQ(Difficulty::Hard, Parameters::SelectedDifficulty);  // showing it chose nothing
    Tap("SettingsButton");
    Seconds(1.1);
    Tap("Easy");
    EXPECT_EQ(Difficulty::Easy, Parameters::SelectedDifficulty);
    EXPECT_FALSE(Get<engine::Toggle>("Hard").isOn());
    // A toggle turned off changes nothing; pressing the one that is on keeps it on.
    Get<engine::Toggle>("Easy").SetIsOn(false);
    EXPECT_EQ(Difficulty::Easy, Parameters::SelectedDifficulty);
    Tap("ExtraHard");
    Open("MainMenu");
    for (int d = 0; d < 5; ++d) EXPECT_EQ(d == 4, Get<engine::Toggle>(names[d]).isOn()) << names[d];
    // The first of them is chosen like the others, from whichever was in force.
    Tap("SettingsButton");
    Seconds(1.1);
    Tap("ExtraEasy");
    EXPECT_EQ(Difficulty::ExtraEasy, Parameters::SelectedDifficulty);
    EXPECT_FALSE(Get<engine::Toggle>("ExtraHard").isOn());
}

TEST_F(MainMenu, TheKeysMoveAFocusPressAndGoBack) {
    OpenMenu(1);
    auto& nav = Get<MenuNavigation>("Navigation");
    Key("Down");
    ASSERT_NE(nullptr, nav.focused());
    EXPECT_EQ("SettingsButton", nav.focused()->gameObject().name);  // the top left first
    Key("Down");
    EXPECT_EQ("Night1", nav.focused()->gameObject().name);
    Key("Right");
    EXPECT_EQ("Night2", nav.focused()->gameObject().name);
    Key("Right");  // Night 3 is locked: the focus skips to what can be pressed, or stays
    EXPECT_NE("Night3", nav.focused()->gameObject().name);
    Key("Left");
    Key("Left");
    EXPECT_EQ("Night1", nav.focused()->gameObject().name);
    Key("Return");
    EXPECT_EQ(std::vector<std::string>{"Newspaper1"}, Papers());
    Key("Escape");
    EXPECT_TRUE(Papers().empty());
    // Escape also closes the drawer.
    Tap("SettingsButton");
    Key("Escape");
    EXPECT_FALSE(Ui().settingsUI->isOpen());
}

TEST_F(MainMenu, QuitEndsTheProgram) {
    OpenMenu();
    ASSERT_TRUE(engine::Application::canQuit());
    Tap("Quit");
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
