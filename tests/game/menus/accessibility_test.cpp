// What the settings screen changes in the night: winding the music box by taps instead of holding,
// and the keys the player chose.
#include <gtest/gtest.h>

#include "game/menus/menu_fixture.h"
#include "game/office/Closet.h"
#include "game/office/PollyMusicBox.h"
#include "game/profile/Parameters.h"
#include "game/profile/PlayerSettings.h"

namespace {

using menutest::MenuTest;

class NightWithSettings : public MenuTest {
  protected:
    static PollyMusicBox& Box() { return Get<PollyMusicBox>("PollyMusicBox"); }
    static void ShowMusicRoom() {
        Open("Game");
        Tap("CameraToggle");
        Tap("1-B");
        ASSERT_TRUE(Tappable("PollyMusicBoxButton"));
    }
};

TEST_F(NightWithSettings, TapToWindStartsWithOneTapAndStopsWithTheNext) {
    Parameters::CurrentNight = 4;
    PlayerSettings::SetFlag(PlayerSettings::kWindToggle, true);
    ShowMusicRoom();
    EXPECT_EQ(TextOf("PollyMusicBoxButton/Label"), "Tap to wind (W)");
    Tap("PollyMusicBoxButton");
    Seconds(0.5);
    EXPECT_TRUE(Box().winding());  // still winding after the finger lifted
    Tap("PollyMusicBoxButton");
    EXPECT_FALSE(Box().winding());
    // Closing the monitor ends a wind in either mode.
    Tap("PollyMusicBoxButton");
    Tap("CameraToggle");
    EXPECT_FALSE(Box().winding());
}

TEST_F(NightWithSettings, HoldingStaysTheDefaultAndAChosenKeyWinds) {
    Parameters::CurrentNight = 4;
    PlayerSettings::SetKeyFor("Wind", "J");
    ShowMusicRoom();
    EXPECT_EQ(TextOf("PollyMusicBoxButton/Label"), "Hold to wind (J)");
    Tap("PollyMusicBoxButton");
    EXPECT_FALSE(Box().winding());  // a tap is a hold of one frame
    engine::Input::KeyDown("J");
    Frames(2);
    EXPECT_TRUE(Box().winding());
    engine::Input::KeyUp("J");
    Frames(1);
    EXPECT_FALSE(Box().winding());
    Key("W");  // the old key does nothing now
    EXPECT_FALSE(Box().winding());
}

TEST_F(NightWithSettings, TheNightsKeysAreThePlayersChoice) {
    Parameters::CurrentNight = 1;
    PlayerSettings::SetKeyFor("Cameras", "K");
    PlayerSettings::SetKeyFor("Hide", "H");
    Open("Game");
    Key("Space");  // no longer the cameras
    EXPECT_FALSE(Find("CameraPanel").activeSelf());
    Key("H");
    EXPECT_TRUE(Closet::IsHiden());
    Key("H");
    Key("K");
    EXPECT_TRUE(Find("CameraPanel").activeSelf());
}

TEST_F(NightWithSettings, SubtitlesTakeTheSizeThePlayerChose) {
    Parameters::CurrentNight = 1;
    std::vector<float> sizes;
    for (int size = 0; size < PlayerSettings::kSubtitleSizes; ++size) {
        PlayerSettings::SetSubtitleSize(size);
        Open("Game");
        sizes.push_back(Get<engine::Text>("Subtitle").fontSize);
    }
    EXPECT_LT(sizes[0], sizes[1]);
    EXPECT_LT(sizes[1], sizes[2]);
    EXPECT_GE(sizes[0], 24.0f);  // small still reads on a phone
}

}  // namespace
