#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "game/night_fixture.h"
#include "game/office/CamerasController.h"
#include "game/office/PollyMusicBox.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {

using nighttest::NightTest;

constexpr float kTune = 12.0f;  // seconds of music in these tests

class NightMusicBox : public NightTest {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::audio::InstallAudioSystems();
    }
    // The box as the night scene has it: its music playing from the start, a gauge, the box.
    PollyMusicBox& LoadBox(float length = kTune) {
        Load("Box", [length](engine::Scene& s) {
            auto& o = s.Create("PollyMusicBox");
            auto& audio = o.AddComponent<engine::AudioSource>();
            audio.SetClip(engine::AudioClip::Silent("music_box", length));
            audio.playOnAwake = true;
            o.AddComponent<engine::Image>();
            o.AddComponent<PollyMusicBox>();
        });
        box_ = engine::SceneManager::Current()->Find("PollyMusicBox")->GetComponent<PollyMusicBox>();
        ends_ = PollyMusicBox::OnMusicEnd.Subscribe([this] { ends.push_back(Now()); });
        Frames(1);  // the box's set-up runs at the first frame
        return *box_;
    }
    engine::AudioSource& Audio() { return *box_->AudioSource; }
    float Gauge() { return box_->Image->fillAmount; }

    std::vector<double> ends;

  private:
    PollyMusicBox* box_ = nullptr;
    engine::Subscription ends_;
};

TEST_F(NightMusicBox, SpeedFollowsTheNightTheDifficultyAndTheCustomSetting) {
    struct Case {
        int night;
        Difficulty d;
        float polly;  // stored Custom Nightmare difficulty
        float pitch;
    };
    for (const Case& c : {Case{1, Difficulty::Normal, 0, 1.00f}, Case{1, Difficulty::ExtraEasy, 0, 0.60f},
                          Case{7, Difficulty::ExtraHard, 0, 1.46f}, Case{4, Difficulty::Easy, 0, 0.83f},
                          Case{8, Difficulty::Hard, 0, 1.00f}, Case{9, Difficulty::Normal, 0, 0.25f},
                          Case{9, Difficulty::Hard, 10, 1.45f}}) {
        Fresh();
        Parameters::CurrentNight = c.night;
        Parameters::SelectedDifficulty = c.d;
        engine::Settings::SetFloat(CustomNightmareRoster::DifficultyKey("Polly"), c.polly);
        PollyMusicBox& box = LoadBox();
        EXPECT_NEAR(box.pitch(), c.pitch, 1e-5) << c.night << " " << int(c.d);
        EXPECT_NEAR(Audio().pitch(), c.pitch, 1e-5);
    }
}

TEST_F(NightMusicBox, ARunOutRaisesTheEndExactlyOnceAndTheGaugeEmptiesOnTheWay) {
    LoadBox();
    Seconds(kTune / 2);
    EXPECT_NEAR(Gauge(), 0.5f, 0.01f);
    Seconds(kTune / 2 + 3);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], kTune, 0.05);
    Seconds(30);
    EXPECT_EQ(ends.size(), 1u) << "the run-out is reported once, not on every frame after it";
}

TEST_F(NightMusicBox, WindingFillsTheGaugeAtFiveTimesSpeedAndReleaseGoesOnFromThere) {
    LoadBox();
    Seconds(8);  // 4 s of music left
    const float before = Audio().time();
    Audio().gameObject().GetComponent<PollyMusicBox>()->OnDown();
    Seconds(1);
    EXPECT_NEAR(Audio().time(), before - 5.0f, 0.05f);
    EXPECT_NEAR(Gauge(), 1.0f - (before - 5.0f) / kTune, 0.01f);
    Audio().gameObject().GetComponent<PollyMusicBox>()->OnUp();
    const float released = Audio().time();
    Seconds(2);
    EXPECT_NEAR(Audio().time(), released + 2.0f, 0.05f) << "forward again at the night's speed";
    EXPECT_TRUE(ends.empty());
}

TEST_F(NightMusicBox, WindingAllTheWayBackRestartsTheMusicFromTheBeginning) {
    PollyMusicBox& box = LoadBox();
    Seconds(5);
    box.OnDown();
    Seconds(2);  // 5 s of music wound back in 1 s; it rests at 0
    EXPECT_EQ(Audio().time(), 0.0f);
    EXPECT_FALSE(Audio().isPlaying());
    EXPECT_NEAR(Gauge(), 1.0f, 1e-6f);
    box.OnUp();
    EXPECT_TRUE(Audio().isPlaying());
    Seconds(kTune + 1);
    ASSERT_EQ(ends.size(), 1u);
}

TEST_F(NightMusicBox, AWindReleasedOnTheRunOutsOwnFrameStartsTheMusicAgain) {
    // Pressed and let go between the two frames around the run-out: the frame that shows the music at
    // its end is the one the release sees, so the music starts over from the top, and the run-out
    // still counts once.
    PollyMusicBox& box = LoadBox();
    while (Audio().time() != Audio().length()) Frames(1);
    box.OnDown();
    box.OnUp();
    EXPECT_TRUE(Audio().isPlaying());
    Frames(1);
    EXPECT_TRUE(Audio().isPlaying());
    EXPECT_NEAR(Audio().time(), box.pitch() / 60, 1e-4f);
    Seconds(1);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_TRUE(Audio().isPlaying());
}

TEST_F(NightMusicBox, ARunOutWithinATenthOfASecondOfAReleaseIsReportedOnceWhenTheGuardHasPassed) {
    // The two triggers of a release: the wind button's (a one-frame tap: down before a frame, up before
    // the next) and the camera panel closing (the monitor calls OnUp). At ExtraHard the tap moves the
    // run-out about 5 frames on, into the guard. Releases on the frames around the run-out: the end
    // comes once, at the run-out or, inside the guard, 6 or 7 frames after the release (0.1 s at 60 fps
    // as the float clock rounds it).
    Parameters::SelectedDifficulty = Difficulty::ExtraHard;
    LoadBox();
    long nominal = 0;  // the frame whose Update sees the run-out when nothing is touched
    while (Audio().time() != Audio().length()) Frames(1);
    nominal = engine::Time::frameCount() + 1;
    enum class Trigger { WindTap, PanelClosing };
    for (const Trigger trigger : {Trigger::WindTap, Trigger::PanelClosing}) {
        for (long release = nominal - 12; release <= nominal + 2; ++release) {
            Fresh();
            ends.clear();
            PollyMusicBox& box = LoadBox();
            auto& panel = engine::SceneManager::Current()->Create("CameraPanel");
            panel.AddComponent<CamerasController>().PollyMusicBox = &box;
            std::vector<long> endFrames;
            auto sub =
                PollyMusicBox::OnMusicEnd.Subscribe([&] { endFrames.push_back(engine::Time::frameCount()); });
            long seen = -1;
            auto frame = [&] {
                Frames(1);
                if (seen < 0 && Audio().time() == Audio().length()) seen = engine::Time::frameCount() + 1;
            };
            while (engine::Time::frameCount() < release - 2) frame();
            if (trigger == Trigger::WindTap) {
                box.OnDown();
                frame();
                box.OnUp();
            } else {
                frame();
                panel.SetActive(false);
            }
            for (int i = 0; i < 60; ++i) frame();
            const std::string label =
                std::string(trigger == Trigger::WindTap ? "wind tap" : "panel closing") +
                " released before frame " + std::to_string(release) + ", run-out seen at " +
                std::to_string(seen);
            ASSERT_GT(seen, 0) << label;
            ASSERT_EQ(endFrames.size(), 1u) << label;
            // The tap winds during the frame before its release: a run-out on that frame waits too.
            const long firstBlocked = trigger == Trigger::WindTap ? release - 1 : release;
            if (seen < firstBlocked || seen >= release + 7) {
                EXPECT_EQ(endFrames[0], seen) << label;
            } else {
                EXPECT_GE(endFrames[0], release + 6) << label;
                EXPECT_LE(endFrames[0], release + 7) << label;
            }
        }
    }
}

TEST_F(NightMusicBox, NoEndWhileHeldAndARunOutReachedAsTheHoldBeginsComesAfterTheRelease) {
    PollyMusicBox& box = LoadBox(1.0f);
    // Holding the button: the music never reaches its end.
    box.OnDown();
    Seconds(3);
    EXPECT_TRUE(ends.empty());
    box.OnUp();  // wound full: starts again
    // Pressed on the very frame the run-out shows, and held for a second: reported after the release.
    while (Audio().time() != Audio().length()) Frames(1);
    box.OnDown();
    Seconds(1);
    EXPECT_TRUE(ends.empty()) << "not while winding";
    box.OnUp();
    const double released = engine::Time::timeSinceLevelLoad();
    Seconds(0.5);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GT(ends[0] - Now() + engine::Time::timeSinceLevelLoad() - released, 0.1);
    EXPECT_LT(ends[0] - Now() + engine::Time::timeSinceLevelLoad() - released, 0.1 + 2.0 / 60);
}

TEST_F(NightMusicBox, AnEndlessSpeedUpThatFallsDueDuringAWindWaitsForTheRelease) {
    Parameters::CurrentNight = 8;
    Parameters::SelectedDifficulty = Difficulty::Easy;
    PollyMusicBox& box = LoadBox(600.0f);
    Seconds(1.01);
    EXPECT_NEAR(box.pitch(), 1.04f, 0.005f);
    Seconds(58);
    box.OnDown();
    Seconds(1.5);
    EXPECT_NEAR(box.pitch(), 1.29f, 0.005f);
    EXPECT_EQ(Audio().pitch(), PollyMusicBox::WindPitch);
    box.OnUp();
    EXPECT_NEAR(Audio().pitch(), box.pitch(), 1e-6f);
}

TEST_F(NightMusicBox, MutingSilencesButTheMusicRunsOn) {
    PollyMusicBox& box = LoadBox();
    box.Mute();
    Seconds(2);
    EXPECT_TRUE(Audio().mute());
    EXPECT_NEAR(Audio().time(), 2.0f, 0.05f);
    box.Unmute();
    EXPECT_FALSE(Audio().mute());
}

}  // namespace
