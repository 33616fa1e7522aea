// The arrow keys on every menu screen: from each control, each of the four directions goes to the
// control a player expects there (the row or column ahead first; nothing aside when nothing is
// ahead), and the focus comes back to the control that opened a paper or the drawer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/ui/Selectable.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/menu_fixture.h"
#include "game/profile/Parameters.h"

namespace {

using menutest::MenuTest;

// Drives the focus with real key presses and compares where it lands with tables of control names.
// The names in a table must be spelled as Focused gives them, since that is what both sides are
// compared by.
class Navigation : public MenuTest {
  protected:
    static MenuNavigation& Nav() { return Get<MenuNavigation>("Navigation"); }
    // The control's name, with its row's where the name alone is not the scene's only one.
    static std::string Focused() {
        auto* f = Nav().focused();
        if (!f) return "none";
        const engine::GameObject& o = f->gameObject();
        const auto same = engine::SceneManager::Current()->FindAll(
            [&o](const engine::GameObject& other) { return other.name == o.name; });
        // Night3 is the only one of its name and stays "Night3", while EnabledToggle occurs in
        // several enemies' rows and becomes "Bert/EnabledToggle".
        return same.size() > 1 && o.parent() ? o.parent()->name + "/" + o.name : o.name;
    }
    // Each line: a control, then where Up, Down, Left and Right take the focus from it ("." stays).
    void ExpectMoves(const std::string& screen, const std::string& table) {
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string from;
            // Skips the blank first and last lines that the raw string literals leave around a
            // table.
            if (!(words >> from)) continue;
            std::string expected[4], actual[4];
            // A row with too few columns leaves the rest empty, which matches neither "." nor a
            // control's name, so the row fails.
            for (auto& e : expected) words >> e;
            const char* keys[] = {"Up", "Down", "Left", "Right"};
            for (int k = 0; k < 4; ++k) {
                auto* control = Find(from).GetComponent<engine::Selectable>();
                // A name missing from the scene ends this table at once, since there is nothing to
                // focus; the tables after it still run.
                ASSERT_NE(control, nullptr) << from;
                // The focus is put back before every key, so the four directions are measured from
                // the same control and not as one walk.
                Nav().Focus(control);
                Key(keys[k]);
                actual[k] = Focused() == from ? "." : Focused();
            }
            // Compared as a whole row, so one failure shows all four moves.
            EXPECT_EQ(std::vector<std::string>(expected, expected + 4),
                      std::vector<std::string>(actual, actual + 4))
                << screen << ": " << from << " " << actual[0] << " " << actual[1] << " " << actual[2] << " "
                << actual[3];
        }
    }
    // Seven nights won opens every night and both nightmares. The focus skips locked buttons, so
    // with fewer nights the tables would not hold. The stored language keeps the chooser away.
    void OpenMenu() {
        Parameters::SetMaxCompletedNight(7);
        Parameters::SetSelectedLanguage(0);
        Open("MainMenu");
    }
};

TEST_F(Navigation, EveryMoveOnEveryMenuScreenGoesWhereThePlayerLooks) {
    // Where nothing lies straight ahead, a move may go aside, so moves need not reverse: Right
    // from CustomNightmare reaches Night7, but Left from Night7 goes to Night6.
    OpenMenu();
    // From each control: Up, Down, Left, Right. Every night and both nightmares are open.
    ExpectMoves("main menu", R"(
    SettingsButton    .                 Night1            .                 .
    Night1            SettingsButton    EndlessNightmare  .                 Night2
    Night2            .                 EndlessNightmare  Night1            Night3
    Night3            .                 EndlessNightmare  Night2            Night4
    Night4            .                 EndlessNightmare  Night3            Night5
    Night5            .                 CustomNightmare   Night4            Night6
    Night6            .                 CustomNightmare   Night5            Night7
    Night7            .                 CustomNightmare   Night6            .
    EndlessNightmare  Night3            Information       Night1            CustomNightmare
    CustomNightmare   Night5            Quit              EndlessNightmare  Night7
    Information       EndlessNightmare  .                 .                 Quit
    Quit              CustomNightmare   .                 Information       .
    )");
    Tap("SettingsButton");
    // Waits until the drawer has finished sliding, because the moves depend on where the controls
    // stand.
    Seconds(1.1);
    // The open drawer changes the moves of the controls beside it: Left from Night3 now goes to
    // Language1 instead of Night2, and no move listed here leads to Night1 or Night2.
    ExpectMoves("the drawer", R"(
    SettingsButton    .                 ExtraEasy         .             .
    ExtraEasy         SettingsButton    Easy              .             .
    Easy              ExtraEasy         Normal            .             .
    Normal            Easy              Hard              .             .
    Hard              Normal            ExtraHard         .             .
    ExtraHard         Hard              Language0         .             Night3
    Language0         ExtraHard         Language2         .             Language1
    Language1         ExtraHard         Language3         Language0     Night3
    Language2         Language0         Language4         .             Language3
    Language3         Language1         MoreSettings      Language2     EndlessNightmare
    Language4         Language2         MoreSettings      .             EndlessNightmare
    MoreSettings      Language4         .                 .             Information
    Night3            ExtraHard         EndlessNightmare  Language1     Night4
    EndlessNightmare  Night3            Information       Language3     CustomNightmare
    Information       EndlessNightmare  .                 MoreSettings  Quit
    )");
    // The drawer is put away and its slide waited out first, so that it plays no part in the
    // papers' tables.
    Tap("SettingsButton");
    Seconds(1.1);
    Get<MainMenuController>("MainMenu").OpenNewspaper(4);
    Frames(1);
    // While a paper is open the focus stays on the paper's own controls; none of the moves listed
    // leads to the menu behind it.
    ExpectMoves("paper 4", R"(
    ClosePaper    .           PlayNight     .             .
    PlayNight     ClosePaper  .             SendFeedback  .
    Star1         .           SendFeedback  .             Star2
    Star3         .           SendFeedback  Star2         Star4
    Star5         .           SendFeedback  Star4         PlayNight
    SendFeedback  Star3       .             Star1         PlayNight
    )");
    // Replaces paper 4. This one is walked for its MiniGame button, which takes the place to the
    // left of PlayNight that SendFeedback has on paper 4.
    Get<MainMenuController>("MainMenu").OpenNewspaper(1);
    Frames(1);
    ExpectMoves("paper 1", R"(
    ClosePaper  .           PlayNight  .         .
    PlayNight   ClosePaper  .          MiniGame  .
    MiniGame    ClosePaper  PlayNight  .         PlayNight
    )");
    Open("Information");
    // Back is reached sideways from Prev and not from above: Down from Prev stays where it is, and
    // Up from Back goes past Prev to EnemiesTab.
    ExpectMoves("information", R"(
    EnemiesTab  .           Prev  .           CallsTab
    CallsTab    .           Next  EnemiesTab  .
    Prev        EnemiesTab  .     Back        Next
    Next        CallsTab    .     Prev        .
    Back        EnemiesTab  .     .           Prev
    )");
    Open("CustomNightmareSettings");
    // Left and Right leave the focus on a difficulty slider, so it can be left only with Up or
    // Down. The rows repeat their control names, which is why they appear here with their
    // parent's.
    ExpectMoves("custom nightmare", R"(
    Bert/EnabledToggle       .                       Ronald/EnabledToggle     .                     Bert/GhostToggle
    Bert/GhostToggle         .                       Ronald/GhostToggle       Bert/EnabledToggle    Bert/DifficultySlider
    Bert/DifficultySlider    .                       Ronald/DifficultySlider  .                     .
    Ronald/EnabledToggle     Bert/EnabledToggle      Polly/EnabledToggle      .                     Ronald/GhostToggle
    Ronald/GhostToggle       Bert/GhostToggle        Polly/GhostToggle        Ronald/EnabledToggle  Ronald/DifficultySlider
    Ronald/DifficultySlider  Bert/DifficultySlider   Polly/DifficultySlider   .                     .
    Polly/EnabledToggle      Ronald/EnabledToggle    Garry/EnabledToggle      .                     Polly/GhostToggle
    Garry/EnabledToggle      Polly/EnabledToggle     Muskduck                 .                     Garry/GhostToggle
    Garry/DifficultySlider   Polly/DifficultySlider  StartNight               .                     .
    Muskduck                 Garry/EnabledToggle     Back                     .                     Garry/DifficultySlider
    Back                     Muskduck                .                        .                     StartNight
    StartNight               Garry/DifficultySlider  .                        Back                  .
    )");
    Open("Settings");
    // The four volume sliders also keep the focus on Left and Right. All three subtitle sizes lead
    // down to Captions, but Up from there returns to SubtitleSmall, whichever size the focus came
    // from.
    ExpectMoves("settings", R"(
    MasterVolume     .               MusicVolume      .               .
    MusicVolume      MasterVolume    EffectsVolume    .               .
    EffectsVolume    MusicVolume     VoiceVolume      .               .
    VoiceVolume      EffectsVolume   Back             .               .
    Fullscreen       .               ReduceFlashing   MasterVolume    Key_Cameras
    ReduceFlashing   Fullscreen      Subtitles        MasterVolume    Key_Hide
    Subtitles        ReduceFlashing  SubtitleSmall    MusicVolume     Key_CallGarry
    SubtitleSmall    Subtitles       Captions         EffectsVolume   SubtitleMedium
    SubtitleMedium   Subtitles       Captions         SubtitleSmall   SubtitleLarge
    SubtitleLarge    Subtitles       Captions         SubtitleMedium  Key_AlarmOff
    Captions         SubtitleSmall   WindToggle       EffectsVolume   Key_Wind
    WindToggle       Captions        AnalyticsUpload  VoiceVolume     Key_Pause
    AnalyticsUpload  WindToggle      Back             VoiceVolume     Quit
    Key_Cameras      .               Key_Hide         Fullscreen      .
    Key_Hide         Key_Cameras     Key_CallGarry    ReduceFlashing  .
    Key_Pause        Key_Wind        Quit             WindToggle      .
    Back             VoiceVolume     .                .               Quit
    Quit             Key_Pause       .                Back            .
    )");
}

TEST_F(Navigation, TheFocusComesBackToTheControlThatOpenedAPanel) {
    OpenMenu();
    // A paper opened from the keyboard and put away with Escape: back on its night.
    Nav().Focus(&Get<engine::Selectable>("Night3"));
    Key("Return");
    // Makes sure the paper really opened; otherwise the focus would still be on Night3 and the
    // check after Escape would prove nothing.
    ASSERT_EQ(1u, Find("NewspaperParrent").children().size());
    // Opening a paper clears the focus, so the night has to be remembered apart from it.
    EXPECT_EQ("none", Focused());
    Key("Escape");
    EXPECT_EQ("Night3", Focused());
    // The visible frame has to return with the focus, or the player could not see where it is.
    EXPECT_TRUE(Find("FocusFrame").activeSelf());
    // The same after moving into the paper and closing it with its own button.
    Key("Return");
    Key("Down");
    EXPECT_NE("none", Focused());
    // Set directly, so that Return presses the close button wherever Down had landed in the paper.
    Nav().Focus(&Get<engine::Selectable>("ClosePaper"));
    Key("Return");
    Frames(1);
    EXPECT_EQ("Night3", Focused());
    // A paper opened with the pointer: the first arrow after it finds the night that opened it.
    Tap("Night5");
    Key("Escape");
    // This arrow only brings the focus back to its place. Had it also moved, it would have ended
    // on CustomNightmare, which lies below Night5.
    Key("Down");
    EXPECT_EQ("Night5", Focused());
    // The drawer: from inside it, Escape slides it away and the focus returns to the gear.
    Nav().Focus(&Get<engine::Selectable>("SettingsButton"));
    Key("Return");
    Seconds(1.1);
    Key("Down");
    Key("Down");
    // Two steps down from the gear, as in the drawer's table: ExtraEasy, then Easy. The focus is
    // now inside the panel that is about to close.
    EXPECT_EQ("Easy", Focused());
    Key("Escape");
    // The slide is waited out before looking, so the check is made with the drawer fully shut.
    Seconds(1.1);
    EXPECT_EQ("SettingsButton", Focused());
}

}  // namespace
