/*
 * Checks where Polly is set up, how the end of the music box moves her out of her room, and which
 * cameras she asks to redraw. She needs no host or clock: each case constructs her, raises the
 * music event and reads her state at once. The music event is shared and outlasts her, so Teardown
 * has to detach her from it, while her ghost flag is static and stays behind.
 */
#include "game/enemies/Polly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/night_fixture.h"
#include "game/office/PollyMusicBox.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {

using nighttest::NightTest;

class NightPolly : public NightTest {
  protected:
    // Her event is a member of the object, so the subscription belongs to this one Polly. It
    // carries one camera name per call, not a pair of rooms.
    void Watch(Polly& polly) {
        sub_ = polly.PositionChanged.Subscribe(
            [this](std::string_view camera) { redraws.emplace_back(camera); });
    }
    std::vector<std::string> redraws;

  private:
    engine::Subscription sub_;
};

// Only night 7 pairs the ghost with a broken position; on night 8 she is a ghost without one.
TEST_F(NightPolly, SetUpsPlaceHerInTheMusicRoomAndMakeTheLastNightsAGhost) {
    struct Case {
        int night;
        bool ghost;
        const char* broken;
    };
    for (const Case& c : {Case{1, false, ""}, Case{6, false, ""}, Case{7, true, "1-B"}, Case{8, true, ""}}) {
        Parameters::CurrentNight = c.night;
        Polly polly;
        EXPECT_EQ(polly.Position(), "1-B") << c.night;
        EXPECT_EQ(Polly::isGhost(), c.ghost) << c.night;
        EXPECT_EQ(polly.BrokenPosition(), c.broken) << c.night;
        polly.Teardown();
    }
}

TEST_F(NightPolly, TheEndOfTheMusicTakesHerOutOfTheMusicRoomAndRedrawsIt) {
    Polly polly;
    Watch(polly);
    PollyMusicBox::OnMusicEnd.Raise();
    EXPECT_EQ(polly.Position(), "");
    // One event causes two redraws, first for the camera she leaves and then for the empty name of
    // her new position.
    EXPECT_EQ(redraws, (std::vector<std::string>{"1-B", ""}));
    // Her sprite changes after she left name no camera.
    polly.OnSpriteChanged();
    EXPECT_EQ(redraws.back(), "");
    polly.Teardown();
    PollyMusicBox::OnMusicEnd.Raise();
    EXPECT_EQ(redraws.size(), 3u) << "after the teardown the music box no longer reaches her";
}

TEST_F(NightPolly, ADisabledPollyIsOnNoCameraIgnoresTheMusicAndKeepsTheLastGhostFlag) {
    Parameters::CurrentNight = 7;
    { Polly().Teardown(); }
    ASSERT_TRUE(Polly::isGhost());
    Parameters::CurrentNight = 9;
    engine::Settings::SetInt(CustomNightmareRoster::EnabledKey("Polly"), 0);
    // The disabled set-up gives her no position but leaves the flag from night 7 as it was. The
    // enabled one below writes it again, from the stored ghost switch.
    Polly polly;
    Watch(polly);
    EXPECT_EQ(polly.Position(), "");
    EXPECT_EQ(polly.BrokenPosition(), "");
    EXPECT_TRUE(Polly::isGhost());
    PollyMusicBox::OnMusicEnd.Raise();
    EXPECT_TRUE(redraws.empty());

    engine::Settings::SetInt(CustomNightmareRoster::EnabledKey("Polly"), 1);
    engine::Settings::SetInt(CustomNightmareRoster::GhostKey("Polly"), 0);
    Polly enabled;
    EXPECT_EQ(enabled.Position(), "1-B");
    EXPECT_FALSE(Polly::isGhost());
    enabled.Teardown();
}

}  // namespace
