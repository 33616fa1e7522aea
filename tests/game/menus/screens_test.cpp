// The menu's own screens played through their controls: the information pages, the Custom
// Nightmare's rows and limits, and the settings screen with its stored values.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioChannels.h"
#include "engine/core/GameObject.h"
#include "engine/resources/temp_assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menus/InformationScreenController.h"
#include "game/menus/menu_fixture.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/profile/Parameters.h"
#include "game/profile/PlayerSettings.h"

namespace {

using menutest::MenuTest;
using Roster = CustomNightmareRoster;

// ---- Information ----

class InformationScreen : public MenuTest {
  protected:
    // Collects the call titles by tapping Next until the first title comes round again. The loop
    // body runs before the test, so a single page that wraps to itself still gives one title. The
    // limit of ten ends the loop if the first title never returns. When the titles do wrap, the
    // screen is left on the first page, which the caller's Prev relies on.
    static std::vector<std::string> CallTitles() {
        std::vector<std::string> titles;
        Tap("CallsTab");
        const std::string first = TextOf("PageTitle");
        do {
            titles.push_back(TextOf("PageTitle"));
            Tap("Next");
        } while (TextOf("PageTitle") != first && titles.size() < 10);
        return titles;
    }
};

// The number of call pages is one more than the nights won, up to four: 0 won gives one page, 2
// won give three, and 7 won still give four.
TEST_F(InformationScreen, CallPagesFollowTheNightsWonUpToFour) {
    struct Case {
        int maxCompleted;
        std::vector<std::string> titles;
    };
    const Case cases[] = {{0, {"Night 1"}},
                          {2, {"Night 1", "Night 2", "Night 3"}},
                          {7, {"Night 1", "Night 2", "Night 3", "Night 4"}}};
    for (const Case& c : cases) {
        // The first case stores nothing and checks a new player's profile. It has to stay first,
        // because the later cases leave their night in the profile.
        if (c.maxCompleted > 0) Parameters::SetMaxCompletedNight(c.maxCompleted);
        Open("Information");
        EXPECT_EQ(c.titles, CallTitles()) << c.maxCompleted;
        Tap("Prev");  // from the first page back to the last
        EXPECT_EQ(c.titles.back(), TextOf("PageTitle"));
        EXPECT_FALSE(Find("Picture").activeSelf());
        // Call texts are keyed by page number counted from one, so the number of pages is also the
        // key of the last one: with three pages the text is "3" in the calls table.
        EXPECT_EQ(engine::Localization::GetString("calls", std::to_string(c.titles.size())),
                  TextOf("PageText"));
    }
}

TEST_F(InformationScreen, EnemyPagesShowPictureNameAndDescriptionAndWrap) {
    Parameters::SetMaxCompletedNight(7);
    Open("Information");
    // Belongs to the scene that is open now. It must not be used after Escape has led back to the
    // main menu.
    auto& info = Get<InformationScreenController>("Information");
    EXPECT_EQ("Bert", TextOf("PageTitle"));
    EXPECT_EQ(engine::Localization::GetString("info", "bert_description"), TextOf("PageText"));
    // Moves to the third call so that the index stands at 2. Going back to the enemies must then
    // reset it to 0 instead of keeping the position from the other tab.
    Tap("CallsTab");
    Tap("Next");
    Tap("Next");
    EXPECT_EQ("Night 3", TextOf("PageTitle"));
    Tap("EnemiesTab");
    EXPECT_EQ(0, info.index);
    EXPECT_TRUE(Find("Picture").activeSelf());
    EXPECT_EQ("Bert", TextOf("PageTitle"));
    // Prev on the first page wraps to the last one, which is the dictaphone and not an enemy.
    Tap("Prev");
    EXPECT_EQ(info.MaxElements() - 1, info.index);
    EXPECT_EQ(engine::Localization::GetString("info", "dictaphone_name"), TextOf("PageTitle"));
    // Every page has a picture of its own in the game's art.
    Tap("Next");
    // Starts on page 0, because the Next above wrapped round from the last page. Each pass taps
    // once, so the loop visits MaxElements() pages and ends where it began.
    for (int i = 0; i < info.MaxElements(); ++i, Tap("Next")) {
        EXPECT_FALSE(TextOf("PageText").starts_with("[")) << TextOf("PageTitle");
        EXPECT_TRUE(Find("Picture").activeSelf()) << TextOf("PageTitle");
        EXPECT_NE(nullptr, Get<engine::Image>("Picture").sprite) << TextOf("PageTitle");
    }
    // The message after << is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    Key("Escape");
    EXPECT_EQ("MainMenu", SceneName());
}

// The three paths cover a plain enemy, one whose pictures are numbered in a folder, and an entry
// outside the enemies. No page is turned, so the warnings must come from opening the screen.
TEST_F(InformationScreen, AMissingPictureIsWarnedOf) {
    // Has to exist before the screen opens, so that the pictures are looked for while the
    // temporary assets are in place.
    enginetest::TempAssets assets;  // no pictures at all
    Open("Information");
    for (const char* picture : {"Images/Enemies/Bert", "Images/Enemies/Polly/1", "Images/Info/dictaphone"})
        EXPECT_TRUE(std::ranges::any_of(warnings, [&](const std::string& w) {
            // Looks for the path anywhere in the warning, so the wording around it can change
            // without breaking the check.
            return w.find(picture) != w.npos;
        })) << picture;
}

// ---- The names and labels of a Russian player ----

TEST_F(MenuTest, ARussianPlayerSeesTheEnemiesNamesInRussianAndTellsBackFromPrevious) {
    Parameters::SetMaxCompletedNight(7);
    // The locale is found by its code, so the check does not depend on where Russian stands in the
    // list.
    engine::Localization::SetSelectedLocale(engine::Localization::IndexOf("ru"));
    Open("Information");
    EXPECT_EQ("Берт", TextOf("PageTitle"));
    // The labels are compared with each other and not with fixed words. In Russian one word,
    // "Назад", can serve for both "back" and "previous", and two buttons with the same label could
    // not be told apart.
    const std::string back = TextOf("Back/Label"), previous = TextOf("Prev/Label"),
                      next = TextOf("Next/Label");
    EXPECT_NE(back, previous);
    EXPECT_NE(previous, next);
    Open("CustomNightmareSettings");
    // The rows keep their English object names in each language, and only the text inside is
    // translated. The first name of a pair is therefore the path, the second what the player
    // reads.
    const std::pair<const char*, const char*> rows[] = {
        {"Bert", "Берт"}, {"Ronald", "Рональд"}, {"Polly", "Полли"}, {"Garry", "Гарри"}};
    for (const auto& [enemy, name] : rows) EXPECT_EQ(name, TextOf(std::string(enemy) + "/Name")) << enemy;
}

// ---- Custom Nightmare ----

class CustomScreen : public MenuTest {
  protected:
    // Looks the slider up on each call and keeps no reference, so it stays usable after the screen
    // has been opened again. Setting a value on it stands for dragging it.
    static engine::Slider& SliderOf(const std::string& enemy) {
        return Get<engine::Slider>(enemy + "/DifficultySlider");
    }
    static bool LockShown(const std::string& enemy) { return Find(enemy + "/LockImage").activeSelf(); }
};

// Nothing is touched between opening and leaving, so the keys found at the end come from the
// screen writing its defaults.
TEST_F(CustomScreen, AFirstVisitShowsEverythingOffAndLeavingStoresIt) {
    Open("CustomNightmareSettings");
    for (const char* enemy : {"Bert", "Ronald", "Polly", "Garry"}) {
        EXPECT_FALSE(Get<engine::Toggle>(std::string(enemy) + "/EnabledToggle").isOn()) << enemy;
        EXPECT_FALSE(Get<engine::Toggle>(std::string(enemy) + "/GhostToggle").isOn()) << enemy;
        EXPECT_EQ(0, SliderOf(enemy).value()) << enemy;
        EXPECT_EQ("0", TextOf(std::string(enemy) + "/DifficultyText"));
    }
    // The hint and the open sign are alternatives: before the hard mode is won the hint shows,
    // afterwards the other one.
    EXPECT_TRUE(Find("HardModeHint").activeSelf());
    EXPECT_FALSE(Find("HardModeOpen").activeSelf());
    Tap("Back");
    Frames(1);
    EXPECT_EQ("MainMenu", SceneName());
    // Looks for the keys themselves and not their values, because a missing key would read as the
    // same zero or off.
    for (const char* enemy : {"Bert", "Ronald", "Polly", "Garry"}) {
        EXPECT_TRUE(engine::Settings::HasKey(Roster::EnabledKey(enemy))) << enemy;
        EXPECT_TRUE(engine::Settings::HasKey(Roster::GhostKey(enemy))) << enemy;
        EXPECT_TRUE(engine::Settings::HasKey(Roster::DifficultyKey(enemy))) << enemy;
    }
    EXPECT_TRUE(engine::Settings::HasKey("CustomNightmare_Muskduck_Enabled"));
}

TEST_F(CustomScreen, AboveTwentyStaysLockedUntilTheHardModeIsWon) {
    Open("CustomNightmareSettings");
    // A request for 23 is pulled back to 20 and the text follows the corrected value. The lock
    // shows at 20 and goes away again at 19.
    SliderOf("Polly").SetValue(23);
    EXPECT_EQ(20, SliderOf("Polly").value());
    EXPECT_EQ("20", TextOf("Polly/DifficultyText"));
    EXPECT_TRUE(LockShown("Polly"));
    SliderOf("Polly").SetValue(19);
    EXPECT_FALSE(LockShown("Polly"));

    Roster::SetIsHardModeComplete(true);
    // The screen is opened again after the flag has changed, so that it is built with the wider
    // range. The same request for 23 then stays at 23 without a lock.
    Open("CustomNightmareSettings");
    SliderOf("Polly").SetValue(23);
    EXPECT_EQ(23, SliderOf("Polly").value());
    EXPECT_EQ("23", TextOf("Polly/DifficultyText"));
    EXPECT_FALSE(LockShown("Polly"));
    EXPECT_FALSE(Find("HardModeHint").activeSelf());
    EXPECT_TRUE(Find("HardModeOpen").activeSelf());
}

// Pins down both sides of the limit. Until the hard mode is won, 20 is allowed but already shows
// the lock, and 21 and 25 both come back as 20. Once it is won, the same four requests are kept as
// asked and the lock stays hidden.
TEST_F(CustomScreen, TheLockHoldsFromTwentyOnUntilTheHardModeIsWon) {
    struct Case {
        float asked;
        bool hardModeWon;
        float value;
        bool lockShown;
    };
    const Case cases[] = {
        {19, false, 19, false}, {20, false, 20, true}, {21, false, 20, true}, {25, false, 20, true},
        {19, true, 19, false},  {20, true, 20, false}, {21, true, 21, false}, {25, true, 25, false},
    };
    for (const Case& c : cases) {
        Roster::SetIsHardModeComplete(c.hardModeWon);
        Open("CustomNightmareSettings");
        SliderOf("Bert").SetValue(c.asked);
        const std::string label = std::to_string(c.asked) + (c.hardModeWon ? ", hard mode won" : ", locked");
        EXPECT_EQ(c.value, SliderOf("Bert").value()) << label;
        // Cut to an int first, because to_string on a float would give "20.000000" and never match
        // the label.
        EXPECT_EQ(std::to_string(int(c.value)), TextOf("Bert/DifficultyText")) << label;
        EXPECT_EQ(c.lockShown, LockShown("Bert")) << label;
    }
}

// Leaves the screen in three ways with the same choices made, then reads them through the roster,
// which is where the night gets them.
TEST_F(CustomScreen, StartBackAndClosingTheWindowStoreTheChoicesTheNightReads) {
    enum class Leave { Start, Back, CloseWindow };
    for (Leave leave : {Leave::Start, Leave::Back, Leave::CloseWindow}) {
        // The taps below flip the switches, so each pass needs them to start off: a switch left on
        // would be turned off by the same tap. This key is removed here and the other two at the
        // end of the pass. The difficulty needs no reset, because SetValue does not depend on the
        // old value.
        engine::Settings::DeleteKey(Roster::EnabledKey("Garry"));
        Parameters::CurrentNight = 9;
        Open("CustomNightmareSettings");
        Tap("Garry/EnabledToggle");
        Tap("Garry/GhostToggle");
        Tap("Muskduck");
        SliderOf("Garry").SetValue(12);
        if (leave == Leave::Start) {
            Tap("StartNight");
            Frames(1);
            EXPECT_EQ("Game", SceneName());
            // Starting from this screen must leave the night chosen before it alone.
            EXPECT_EQ(9, Parameters::CurrentNight);
        } else if (leave == Leave::Back) {
            Tap("Back");
            Frames(1);
        } else {
            engine::SceneManager::UnloadCurrent();  // what the window does when it is closed
        }
        // After closing the window no frame has run and no button was tapped, so in that case the
        // choices must be written while the scene is being taken down.
        EXPECT_TRUE(Roster::IsGarryEnabled());
        EXPECT_TRUE(Roster::IsGarryGhost());
        EXPECT_EQ(12, Roster::GarryDifficulty());
        EXPECT_TRUE(Roster::IsMuskduckEnabled());
        engine::Settings::DeleteKey("CustomNightmare_Muskduck_Enabled");
        engine::Settings::DeleteKey(Roster::GhostKey("Garry"));
    }
}

TEST_F(CustomScreen, DamagedStoredValuesComeBackSane) {
    // Hand-edited values: a half (rounded to even, as the night reads it), one far beyond the slider,
    // one below it, and flags that are neither 0 nor 1.
    WriteSettings(R"({"CustomNightmare_Bert_Difficulty": 20.5, "CustomNightmare_Ronald_Difficulty": 1e30,
                     "CustomNightmare_Polly_Difficulty": -4, "CustomNightmare_Garry_Difficulty": 21.5,
                     "CustomNightmare_Bert_Enabled": 7, "CustomNightmare_Ronald_Ghost": -1.0,
                     "CustomNightmare_IsHardModeComplete": 1})");
    // The results are 20.5 to 20, 21.5 to 22, 1e30 to 25 and -4 to 0. The stored hard mode flag
    // matters here: without it the limit would be 20, and neither 22 nor 25 could be shown.
    Open("CustomNightmareSettings");
    EXPECT_EQ("20", TextOf("Bert/DifficultyText"));
    // The roster and the screen each read the stored half, so this fails if they round it in
    // different ways.
    EXPECT_EQ(Roster::BertDifficulty(), int(SliderOf("Bert").value()));
    EXPECT_EQ("25", TextOf("Ronald/DifficultyText"));
    EXPECT_EQ("0", TextOf("Polly/DifficultyText"));
    EXPECT_EQ("22", TextOf("Garry/DifficultyText"));
    // A flag of 7 or -1.0 is not taken as "anything but zero is on". It falls back to off.
    EXPECT_FALSE(Get<engine::Toggle>("Bert/EnabledToggle").isOn());
    EXPECT_FALSE(Get<engine::Toggle>("Ronald/GhostToggle").isOn());
    // Leaving writes the corrected values over the damaged ones, which the checks below read back.
    Tap("Back");
    Frames(1);
    // What was shown is what is stored, and what the night will play.
    EXPECT_EQ(20, Roster::BertDifficulty());
    EXPECT_EQ(25, Roster::RonaldDifficulty());
    EXPECT_EQ(0, Roster::PollyDifficulty());
    EXPECT_EQ(22, Roster::GarryDifficulty());
}

// ---- Settings ----

class SettingsScreenTest : public MenuTest {};

TEST_F(SettingsScreenTest, VolumesAreHeardAtOnceAndKeptAndBadStoredOnesReadAsFull) {
    // Bad volumes are not moved to the nearest limit: -0.5 becomes full volume, not silence, and
    // so does 7.
    WriteSettings(R"({"MasterVolume": 0.5, "MusicVolume": -0.5, "EffectsVolume": 7, "VoiceVolume": 0.25})");
    // Brings the stored volumes to the mixer and its channels while the settings screen is still
    // closed.
    PlayerSettings::ApplyAll();
    EXPECT_FLOAT_EQ(0.5f, engine::audio::Mixer::Main().masterGain());
    EXPECT_FLOAT_EQ(1.0f, engine::audio::ChannelVolume(engine::AudioChannel::Music));
    EXPECT_FLOAT_EQ(1.0f, engine::audio::ChannelVolume(engine::AudioChannel::Effects));
    EXPECT_FLOAT_EQ(0.25f, engine::audio::ChannelVolume(engine::AudioChannel::Voice));
    EXPECT_GE(warnings.size(), 2u);

    Open("Settings");
    EXPECT_FLOAT_EQ(0.5f, Get<engine::Slider>("MasterVolume").value());
    EXPECT_FLOAT_EQ(1.0f, Get<engine::Slider>("MusicVolume").value());
    // The change reaches both the channel and the store at once, without leaving the screen.
    Get<engine::Slider>("MusicVolume").SetValue(0.3f);
    EXPECT_FLOAT_EQ(0.3f, engine::audio::ChannelVolume(engine::AudioChannel::Music));
    EXPECT_FLOAT_EQ(0.3f, engine::Settings::GetFloat("MusicVolume"));
}

TEST_F(SettingsScreenTest, SwitchesShowTheirDefaultsAndStoreEachChange) {
    WriteSettings(R"({"ReduceFlashing": 5})");
    Open("Settings");
    struct Case {
        const char* key;
        bool shown;
    };
    // The defaults: subtitles are on and the other switches are off. ReduceFlashing is stored as
    // 5, which is no valid switch, so it too shows its default.
    for (const Case c : {Case{"Fullscreen", false}, Case{"ReduceFlashing", false}, Case{"Subtitles", true},
                         Case{"Captions", false}, Case{"WindToggle", false}, Case{"AnalyticsUpload", false}})
        EXPECT_EQ(c.shown, Get<engine::Toggle>(c.key).isOn()) << c.key;
    EXPECT_TRUE(Get<engine::Toggle>("SubtitleMedium").isOn());
    for (const char* key : {"Fullscreen", "Subtitles", "AnalyticsUpload"}) Tap(key);
    // The fallback of -1 is a value no switch stores, so a key that was never written fails the
    // check instead of passing as 0.
    EXPECT_EQ(1, engine::Settings::GetInt("Fullscreen", -1));
    EXPECT_TRUE(engine::Application::fullscreen());
    EXPECT_EQ(0, engine::Settings::GetInt("Subtitles", -1));
    EXPECT_EQ(1, engine::Settings::GetInt("AnalyticsUpload", -1));
    Tap("SubtitleLarge");
    // The sizes count from zero, so Large is stored as 2. Choosing it also turns Medium off, as
    // the size toggles exclude each other.
    EXPECT_EQ(2, engine::Settings::GetInt("SubtitleSize", -1));
    EXPECT_FALSE(Get<engine::Toggle>("SubtitleMedium").isOn());
    // Back on the screen, everything is as it was left.
    Open("Settings");
    EXPECT_TRUE(Get<engine::Toggle>("Fullscreen").isOn());
    EXPECT_FALSE(Get<engine::Toggle>("Subtitles").isOn());
    EXPECT_TRUE(Get<engine::Toggle>("SubtitleLarge").isOn());
}

// Every int setting of the player's is read by the store's rules: a whole number written as a float is
// that number; a switch that is neither 0 nor 1 is its default, a size or a key out of range the
// nearest valid one; each with one warning naming the key.
TEST_F(SettingsScreenTest, EveryIntSettingTakesWholeFloatsAndTheNearestValidValue) {
    WriteSettings(
        R"({"Fullscreen": 1.0, "Subtitles": 0.0, "ReduceFlashing": 5, "Captions": -2, "WindToggle": 1,
                     "SubtitleSize": 2.0, "Key_Cameras": 3.0, "Key_Hide": 1000, "Key_Pause": -4,
                     "CustomNightmare_Garry_Ghost": 1.0, "CustomNightmare_Muskduck_Enabled": 1.0,
                     "CustomNightmare_IsHardModeComplete": 3})");
    // Drops what was warned of so far, so the count below covers just the reads in the loop.
    warnings.clear();
    // Reads everything twice. The values must be the same both times, and the total of five
    // warnings shows that the second round does not repeat them.
    for (int read = 0; read < 2; ++read) {
        EXPECT_TRUE(PlayerSettings::Flag(PlayerSettings::kFullscreen));
        EXPECT_FALSE(PlayerSettings::Flag(PlayerSettings::kSubtitles));
        EXPECT_FALSE(PlayerSettings::Flag(PlayerSettings::kReduceFlashing));
        EXPECT_FALSE(PlayerSettings::Flag(PlayerSettings::kCaptions));
        EXPECT_TRUE(PlayerSettings::Flag(PlayerSettings::kWindToggle));
        EXPECT_EQ(2, PlayerSettings::SubtitleSize());
        // A key is stored as its place in the list of key names: 3.0 is "D", 1000 becomes the last
        // name, and -4 becomes place 0, which is "A".
        EXPECT_EQ("D", PlayerSettings::KeyFor("Cameras"));
        EXPECT_EQ(PlayerSettings::KeyNames().back(), PlayerSettings::KeyFor("Hide"));
        EXPECT_EQ("A", PlayerSettings::KeyFor("Pause"));
        EXPECT_TRUE(Roster::IsGarryGhost());
        EXPECT_TRUE(Roster::IsMuskduckEnabled());
        EXPECT_FALSE(Roster::IsHardModeComplete());
    }
    std::vector<std::string> named;
    // The key is searched for together with its quotation marks, so a longer key that merely
    // contains it does not match. Both counts must be five: a smaller first one means a warning
    // without its key, a larger second one means a whole float was complained about.
    for (const char* key :
         {"ReduceFlashing", "Captions", "Key_Hide", "Key_Pause", "CustomNightmare_IsHardModeComplete"})
        for (const auto& w : warnings)
            if (w.find(std::string("\"") + key + "\"") != std::string::npos) named.push_back(key);
    EXPECT_EQ(5u, named.size()) << testing::PrintToString(warnings);
    EXPECT_EQ(5u, warnings.size()) << testing::PrintToString(warnings);
    Open("Settings");
    EXPECT_TRUE(Get<engine::Toggle>("Fullscreen").isOn());
    EXPECT_FALSE(Get<engine::Toggle>("Subtitles").isOn());
    EXPECT_TRUE(Get<engine::Toggle>("SubtitleLarge").isOn());
    EXPECT_EQ("D", TextOf("Key_Cameras/Label"));
}

TEST_F(SettingsScreenTest, AKeyIsChosenByPressingItAndNoTwoActionsShareOne) {
    Open("Settings");
    EXPECT_EQ("C", TextOf("Key_Hide/Label"));
    // The button now waits, and the next key pressed becomes the choice instead of doing its usual
    // work.
    Tap("Key_Hide");
    EXPECT_EQ("Press a key", TextOf("Key_Hide/Label"));
    Key("H");
    EXPECT_EQ("H", PlayerSettings::KeyFor("Hide"));
    EXPECT_EQ("H", TextOf("Key_Hide/Label"));
    // Space belongs to the cameras: taking it for hiding gives the cameras hiding's old key.
    Tap("Key_Hide");
    Key("Space");
    // Two actions never end up on one key, and neither is left without one: Hide goes from H to
    // Space while Cameras goes from Space to H.
    EXPECT_EQ("Space", PlayerSettings::KeyFor("Hide"));
    EXPECT_EQ("H", PlayerSettings::KeyFor("Cameras"));
    // Escape gives up the choice and does not leave the screen.
    Tap("Key_Pause");
    Key("Escape");
    EXPECT_EQ("Escape", PlayerSettings::KeyFor("Pause"));
    // The Escape that ends the choice must not also count as the wish to go back.
    EXPECT_EQ("Settings", SceneName());
    // Lets the first press pass completely, so that the next Escape is a new one, which the screen
    // takes as leaving.
    Frames(2);
    Key("Escape");
    Frames(1);
    EXPECT_EQ("MainMenu", SceneName());
}

}  // namespace
