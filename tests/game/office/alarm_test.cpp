/*
 * Checks when the office alarm rings and what a ring changes, in a small scene built by hand.
 * LoadAlarm builds the scene, refreshes the fixture's pointers and subscribes to the alarm's two
 * static events, whose handlers store ring times in `rings` and count `offs`. The timing tests run
 * minutes of simulated frames and read those times, while the others call TurnOnAlarm and OffAlarm
 * directly and look at the buttons, the office animator, the sound and the alarm-off control.
 * Night, difficulty and settings must be set before loading, because the wait bounds are expected
 * to be ready once LoadAlarm returns.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Image.h"
#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/office/CameraButton.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {

using nighttest::NightTest;

const char* const kCameras[] = {"1-A", "1-B", "2-A", "2-B", "3-A", "3-B", "4-A", "4-B", "4-C"};

// The alarm with its map of buttons, the alarm-off control, the office animator and the ringing.
class NightAlarm : public NightTest {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::audio::InstallAudioSystems();
    }
    // The builder captures `cameras` by value because it is handed to the scene manager, which may
    // hold it after this call returns. A second call replaces the scene, so references taken from
    // an earlier load must not be used again.
    AlarmController& LoadAlarm(std::vector<std::string> cameras = {"2-A", "3-B", "4-C"}) {
        Load("Alarm", [cameras](engine::Scene& s) {
            auto& map = s.Create("Map");
            for (const char* c : kCameras) {
                auto& button = s.Create(c, &map);
                // Fully transparent at the start, so an alpha above zero later on comes from the
                // marker.
                button.AddComponent<engine::Image>().color.a = 0;
                button.AddComponent<engine::Animator>();
                button.AddComponent<CameraButton>();
            }
            auto& off = s.Create("AlarmOffButton");
            // Hidden at the start, so a test that finds it active knows a ring showed it.
            off.SetActive(false);
            auto& alarmObject = s.Create("Alarm");
            alarmObject.AddComponent<engine::AudioSource>().SetClip(engine::AudioClip::Silent("alarm", 2));
            auto& alarm = alarmObject.AddComponent<AlarmController>();
            alarm.CamerasList = cameras;
            alarm.CameraButtons = &map;
            alarm.AlarmOffButton = &off;
            alarm.OfficeAnimator = &s.Create("Office").AddComponent<engine::Animator>();
        });
        scene = engine::SceneManager::Current();
        alarm = scene->Find("Alarm")->GetComponent<AlarmController>();
        // Both handlers also check order: the alarm camera must be set before the turn-on event is
        // raised and cleared before the turn-off event, or listeners would read the wrong state.
        rings_ = AlarmController::OnAlarmTurnOn.Subscribe([this] {
            EXPECT_FALSE(AlarmController::AlarmCamera().empty()) << "listeners see the ringing camera";
            rings.push_back(Now());
        });
        offs_ = AlarmController::OnAlarmTurnOff.Subscribe([this] {
            EXPECT_TRUE(AlarmController::AlarmCamera().empty()) << "listeners see the alarm off";
            ++offs;
        });
        return *alarm;
    }
    CameraButton& Button(const std::string& camera) const {
        return *scene->Find("Map/" + camera)->GetComponent<CameraButton>();
    }
    bool OfficeRinging() const {
        return scene->Find("Office")->GetComponent<engine::Animator>()->GetBool("Alarm");
    }

    engine::Scene* scene = nullptr;
    AlarmController* alarm = nullptr;
    std::vector<double> rings;
    int offs = 0;

  private:
    // Declared after `rings` and `offs`, so they are destroyed first and the handlers' targets
    // outlive the subscriptions.
    engine::Subscription rings_, offs_;
};

TEST_F(NightAlarm, WaitsBetweenRingsFollowTheNightAndTheDifficulty) {
    struct Case {
        int night;
        Difficulty d;
        bool rings;
        float min, max;
    };
    // Nights 1 and 2 stay silent, even on ExtraHard for night 1, and their zero bounds are never
    // compared. The other rows give the bounds of a night just begun.
    for (const Case& c :
         {Case{1, Difficulty::ExtraHard, false, 0, 0}, Case{2, Difficulty::Normal, false, 0, 0},
          Case{3, Difficulty::ExtraEasy, true, 34.70f, 39.70f},
          Case{3, Difficulty::Normal, true, 33.90f, 39.10f},
          Case{7, Difficulty::ExtraHard, true, 32.70f, 38.10f},
          Case{8, Difficulty::Hard, true, 35.0f, 40.0f}}) {
        // Puts the clock back to zero and reseeds the random numbers, so a row's ring times do not
        // depend on the rows before it.
        Fresh();
        Parameters::CurrentNight = c.night;
        Parameters::SelectedDifficulty = c.d;
        AlarmController& a = LoadAlarm();
        EXPECT_EQ(AlarmController::AlarmCamera(), "");
        if (c.rings) {
            EXPECT_NEAR(a.ringBounds.minMoveTime, c.min, 1e-4) << c.night;
            EXPECT_NEAR(a.ringBounds.maxMoveTime, c.max, 1e-4) << c.night;
        }
        rings.clear();
        Seconds(200);
        if (!c.rings) {
            EXPECT_TRUE(rings.empty()) << "night " << c.night << " has no alarm";
            continue;
        }
        // The longest wait in the table is 40 s, so four rings need at most about 160 of the 200
        // s.
        ASSERT_GE(rings.size(), 4u) << c.night;
        // The Endless Nightmare shortens its waits as it goes: only its first wait has these bounds.
        if (c.night == 8) rings.resize(1);
        // The scene was loaded at time 0, so the first ring's time is itself a wait and is checked
        // like the gaps that follow.
        double last = 0;
        for (double t : rings) {
            // A ring can only fall on a frame, and frames are 1/60 s (about 0.017 s) apart, which
            // the 0.02 s of slack covers.
            EXPECT_GE(t - last, c.min - 0.02) << c.night;
            EXPECT_LE(t - last, c.max + 0.02) << c.night;
            last = t;
        }
    }
}

TEST_F(NightAlarm, TheEndlessNightmareShortensItsWaitsAsTheNightGoesOn) {
    Parameters::CurrentNight = 8;
    AlarmController& a = LoadAlarm();
    // Comes to 36001 frames, one more than ten minutes, so that a change due at 600 s has its
    // frame.
    Seconds(600.01);
    EXPECT_NEAR(a.ringBounds.minMoveTime, 24.06f, 0.01f);
    // Both ends drop together: the window is still 5 s wide, from 24.06 to 29.06.
    EXPECT_NEAR(a.ringBounds.maxMoveTime, 29.06f, 0.01f);
}

TEST_F(NightAlarm, TheCustomNightmareRingsOnlyWhileRonaldTakesPart) {
    Parameters::CurrentNight = 9;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    const std::string enabled = CustomNightmareRoster::EnabledKey("Ronald");
    const std::string difficulty = CustomNightmareRoster::DifficultyKey("Ronald");
    struct Case {
        int enabled;
        float r;
        bool rings;
    };
    // Taking part needs both settings: the enabled flag and a difficulty above zero. Either one at
    // zero keeps the alarm silent.
    for (const Case& c : {Case{0, 10, false}, Case{1, 0, false}, Case{1, 10, true}}) {
        Fresh();
        // Fresh does not reopen the settings store, so each pass writes both keys instead of
        // relying on what the last one left.
        engine::Settings::SetInt(enabled, c.enabled);
        engine::Settings::SetFloat(difficulty, c.r);
        AlarmController& a = LoadAlarm();
        rings.clear();
        Seconds(100);
        EXPECT_EQ(!rings.empty(), c.rings) << c.enabled << " " << c.r;
        if (c.rings) {
            // For a difficulty of 10 the window is 33.1 to 38.4 s, so the 100 s above hold at
            // least two rings.
            EXPECT_NEAR(a.ringBounds.minMoveTime, 35.0f - 1.0f - 0.9f, 1e-4);
            EXPECT_NEAR(a.ringBounds.maxMoveTime, 40.0f - 1.0f - 0.6f, 1e-4);
        }
    }
}

TEST_F(NightAlarm, ARingMarksItsButtonLightsTheOfficeAndShowsTheControlOnTheCameraShownLast) {
    // With one listed camera the random pick is certain. No panel has been opened, so the camera
    // shown last is "1-A", where a night starts.
    AlarmController& a = LoadAlarm({"1-A"});
    a.TurnOnAlarm();
    EXPECT_EQ(AlarmController::AlarmCamera(), "1-A");
    EXPECT_EQ(a.AlarmButton, &Button("1-A"));
    EXPECT_TRUE(Button("1-A").alarm);
    EXPECT_TRUE(scene->Find("Map/1-A")->GetComponent<engine::Animator>()->GetBool("alarm"));
    EXPECT_TRUE(OfficeRinging());
    EXPECT_TRUE(scene->Find("AlarmOffButton")->activeSelf()) << "the last camera shown is the ringing one";
    EXPECT_TRUE(scene->Find("Alarm")->GetComponent<engine::AudioSource>()->isPlaying());

    a.OffAlarm();
    EXPECT_EQ(AlarmController::AlarmCamera(), "");
    EXPECT_FALSE(Button("1-A").alarm);
    EXPECT_EQ(scene->Find("Map/1-A")->GetComponent<engine::Image>()->color.a, 0.0f);
    EXPECT_FALSE(OfficeRinging());
    EXPECT_FALSE(scene->Find("AlarmOffButton")->activeSelf());
    EXPECT_FALSE(scene->Find("Alarm")->GetComponent<engine::AudioSource>()->isPlaying());
    // No frames have run, so the alarm's own timer adds nothing and the counts belong to the two
    // direct calls.
    EXPECT_EQ(rings.size(), 1u);
    EXPECT_EQ(offs, 1);
}

TEST_F(NightAlarm, ARingAtAnotherCameraLeavesTheControlHidden) {
    AlarmController& a = LoadAlarm({"4-B"});
    a.TurnOnAlarm();
    EXPECT_FALSE(scene->Find("AlarmOffButton")->activeSelf());
}

TEST_F(NightAlarm, TheMarkerFollowsTheMapBeingHiddenAndShown) {
    AlarmController& a = LoadAlarm({"3-B"});
    engine::GameObject& map = *scene->Find("Map");
    map.SetActive(false);
    a.TurnOnAlarm();
    EXPECT_FALSE(Button("3-B").blinking()) << "nothing to show while the map is hidden";
    map.SetActive(true);
    EXPECT_TRUE(Button("3-B").blinking()) << "marked as soon as the map is shown";
    Frames(10);
    EXPECT_GT(scene->Find("Map/3-B")->GetComponent<engine::Image>()->color.a, 0.4f);

    // Hiding and showing the map again must not bring back a marker for an alarm that is already
    // off.
    a.OffAlarm();
    map.SetActive(false);
    map.SetActive(true);
    EXPECT_FALSE(Button("3-B").blinking());
    EXPECT_EQ(scene->Find("Map/3-B")->GetComponent<engine::Image>()->color.a, 0.0f);
}

TEST_F(NightAlarm, ARingDuringARingMovesTheAlarmAndTheOldMarkerStays) {
    AlarmController& a = LoadAlarm({"2-A", "4-C"});
    std::string first;
    // The pick is random, so this rings until the camera changes. If the picks are 2-A, 2-A, 4-C,
    // the first pass makes two calls, the second makes one, and the loop ends with `first` still
    // 2-A.
    for (int i = 0; i < 50 && AlarmController::AlarmCamera() == first; ++i) {
        if (first.empty()) {
            a.TurnOnAlarm();
            first = AlarmController::AlarmCamera();
        }
        a.TurnOnAlarm();
    }
    const std::string second = AlarmController::AlarmCamera();
    ASSERT_NE(first, second);
    EXPECT_EQ(a.AlarmButton, &Button(second));
    EXPECT_TRUE(Button(first).alarm) << "only the newer button is remembered; the older keeps its marker";
    // Clears the remembered button only, which is why the first camera's marker is still set
    // afterwards.
    a.OffAlarm();
    EXPECT_FALSE(Button(second).alarm);
    EXPECT_TRUE(Button(first).alarm);
}

TEST_F(NightAlarm, EveryListedCameraRings) {
    AlarmController& a = LoadAlarm({"2-A", "3-B", "4-C"});
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        a.TurnOnAlarm();
        seen.insert(AlarmController::AlarmCamera());
        a.OffAlarm();
    }
    // Comparing whole sets proves two things: each listed camera came up in the 60 rings, and no
    // unlisted one did.
    EXPECT_EQ(seen, (std::set<std::string>{"2-A", "3-B", "4-C"}));
}

}  // namespace
