// What the player hears of the real scenes, rendered by the mixer as the sound card would take it:
// no screen goes quiet, nothing reaches full scale, the menu's sound carries across its screens, the
// cues come from their side, and none of it moves the night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/menus/menu_fixture.h"
#include "game/office/RoomTone.h"
#include "game/profile/Parameters.h"

namespace {

constexpr int kRate = 48000;
constexpr int kPerFrame = kRate / 60;  // the mixer's output for one frame of game time
constexpr int kWindow = kRate / 100;   // silence is judged in 10 ms windows, by their peak

// Listens to the main mixer frame by frame.
struct Ear {
    std::vector<float> left, right;  // the whole recording
    void Listen(int frames) {
        std::vector<float> out(std::size_t(kPerFrame) * 2);
        for (int f = 0; f < frames; ++f) {
            engine::Engine::Frame(nighttest::kFrame);
            engine::audio::Mixer::Main().Render(out.data(), kPerFrame, 2, kRate);
            for (int i = 0; i < kPerFrame; ++i) {
                left.push_back(out[std::size_t(i) * 2]);
                right.push_back(out[std::size_t(i) * 2 + 1]);
            }
        }
    }
    // The longest run of windows whose peak is under -60 dBFS, in seconds.
    double LongestQuiet(std::size_t from = 0) const {
        int run = 0, longest = 0;
        for (std::size_t at = from; at + kWindow <= left.size(); at += kWindow) {
            float peak = 0;
            for (std::size_t i = at; i < at + kWindow; ++i)
                peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
            run = peak < 0.001f ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest / 100.0;
    }
    float Peak() const {
        float p = 0;
        for (std::size_t i = 0; i < left.size(); ++i)
            p = std::max({p, std::abs(left[i]), std::abs(right[i])});
        return p;
    }
};

class SoundBed : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::audio::Mixer::Main().Reset();
    }
    void TearDown() override {
        engine::audio::Mixer::Main().Reset();
        MenuTest::TearDown();
    }
    static int FramesOf(double s) { return int(s * 60); }
};

TEST_F(SoundBed, NoScreenGoesQuiet) {
    struct Case {
        const char* scene;
        int night;
        std::function<void(Ear&)> play;
    };
    const auto idle = [](double seconds) { return [seconds](Ear& ear) { ear.Listen(FramesOf(seconds)); }; };
    const Case cases[] = {
        // The night: the call stopped, the office, the monitor on two cameras, a pause and on again.
        {"Game", 1,
         [](Ear& ear) {
             ear.Listen(1);
             Find("Dictaphone").GetComponent<engine::Button>()->Click();
             ear.Listen(FramesOf(12));
             Find("CameraToggle").GetComponent<engine::Button>()->Click();
             ear.Listen(FramesOf(4));
             Find("4-A").GetComponent<engine::Button>()->Click();
             ear.Listen(FramesOf(4));
             Find("CameraToggle").GetComponent<engine::Button>()->Click();
             Find("PauseButton").GetComponent<engine::Button>()->Click();
             ear.Listen(FramesOf(4));
             Find("Resume").GetComponent<engine::Button>()->Click();
             ear.Listen(FramesOf(4));
         }},
        {"Game", 3,
         [](Ear& ear) {
             ear.Listen(1);
             Find("Dictaphone").GetComponent<engine::Button>()->Click();
             ear.Listen(FramesOf(30));
         }},
        {"MainMenu", 1, idle(40)},  // longer than one of its clips, so a change of clips is heard
        {"Information", 1, idle(8)},
        {"Settings", 1, idle(8)},
        {"CustomNightmareSettings", 1, idle(8)},
        {"MiniGame1", 1, idle(12)},
        {"MiniGame2", 1, idle(12)},
        {"MiniGame3", 1, idle(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " night " << c.night);
        Fresh();
        engine::audio::Mixer::Main().Reset();
        Parameters::CurrentNight = c.night;
        engine::SceneManager::LoadNow(c.scene);
        Ear ear;
        c.play(ear);
        ASSERT_EQ(SceneName(), c.scene);
        // The first moments fade in from nothing (the mixer's ramps).
        EXPECT_LT(ear.LongestQuiet(kRate / 10), 0.5);
        EXPECT_LT(ear.Peak(), 1.0f);
    }
}

TEST_F(SoundBed, TheMenusSoundCarriesOnFromScreenToScreenButNotFromTheNight) {
    nighttest::TraceLog trace;
    auto bedFrom = [&] {
        auto sounds = trace.Events("sound");
        for (auto it = sounds.rbegin(); it != sounds.rend(); ++it)
            if ((*it)["object"] == "MenuSound/MenuBed") return (*it)["from"].get<double>();
        return -1.0;
    };
    Open("MainMenu");
    EXPECT_EQ(bedFrom(), 0.0);
    Frames(FramesOf(5));
    const float there = Get<engine::AudioSource>("MenuSound/MenuBed").time();
    Find("Information").GetComponent<engine::Button>()->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Information");
    EXPECT_NEAR(bedFrom(), there, 0.05) << "the bed goes on where it was";
    // The clip the menu was playing goes on too, taken up part way.
    bool takenUp = false;
    for (auto& e : trace.Events("sound"))
        takenUp =
            takenUp || (e["object"] == "MenuSound" && e.contains("from") && e["from"].get<double>() > 4.0);
    EXPECT_TRUE(takenUp);

    engine::SceneManager::LoadScene("Game");
    Frames(FramesOf(3));
    ASSERT_EQ(SceneName(), "Game");
    engine::SceneManager::LoadScene("MainMenu");
    Frames(2);
    ASSERT_EQ(SceneName(), "MainMenu");
    EXPECT_EQ(bedFrom(), 0.0) << "after the night the menu begins afresh";
}

TEST_F(SoundBed, EveryControlOfTheMenusClicks) {
    nighttest::TraceLog trace;
    auto clicks = [&] {
        int n = 0;
        for (auto& e : trace.Events("sound")) n += e["clip"] == "Audio/click" ? 1 : 0;
        return n;
    };
    Open("MainMenu");
    Find("SettingsButton").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicks(), 1);
    // The settings drawer's toggles too.
    auto toggles = engine::SceneManager::Current()->FindAll([](const engine::GameObject& o) {
        return o.GetComponent<engine::Toggle>() != nullptr && o.activeInHierarchy();
    });
    ASSERT_FALSE(toggles.empty());
    toggles.front()->GetComponent<engine::Toggle>()->PointerClick({});
    EXPECT_EQ(clicks(), 2);
    Find("Information").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(clicks(), 3);
    Frames(2);
    ASSERT_EQ(SceneName(), "Information");
    Tap("Back");
    EXPECT_EQ(clicks(), 4);
    Frames(1);
    EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(SoundBed, SomeoneCloseIsHeardFromTheirSideOnly) {
    Parameters::CurrentNight = 3;
    engine::SceneManager::LoadNow("Game");
    Frames(FramesOf(2));
    nighttest::TraceLog trace;
    struct Case {
        std::function<void()> move;
        const char* object;  // "" for no cue
        const char* clip;
    };
    const Case cases[] = {
        {[] { Bert::Stage("3-A"); }, "DoorCues/Left", "Audio/cues/steps"},
        {[] { Bert::Stage("3-A"); }, "", ""},  // a call-back to where he is
        {[] { Bert::Stage("2-A"); }, "", ""},  // far away
        {[] { Bert::Stage("OfficeLeft"); }, "DoorCues/Left", "Audio/cues/steps"},
        {[] { Garry::Stage("OfficeRight"); }, "DoorCues/Right", "Audio/cues/scrape"},
        {[] { Muskduck::Stage("3-B"); }, "DoorCues/Right", "Audio/cues/thump"},
    };
    for (const Case& c : cases) {
        const auto before = trace.Events("sound").size();
        c.move();
        auto sounds = trace.Events("sound");
        sounds.erase(sounds.begin(), sounds.begin() + long(before));
        std::erase_if(sounds, [](auto& e) {
            return e["object"].template get<std::string>().rfind("DoorCues", 0) != 0;
        });
        if (*c.object == 0) {
            EXPECT_TRUE(sounds.empty());
            continue;
        }
        ASSERT_EQ(sounds.size(), 1u) << c.clip;
        EXPECT_EQ(sounds[0]["object"], c.object);
        EXPECT_EQ(sounds[0]["clip"], c.clip);
    }

    // In the mix: the left door is louder on the left, the right one on the right (the room's tone is
    // in the middle and counts the same on both).
    for (const bool leftSide : {true, false}) {
        Frames(FramesOf(3));  // the cues before have ended
        if (leftSide)
            Bert::Stage("3-A"), Bert::Stage("OfficeLeft");
        else
            Garry::Stage("2-A"), Garry::Stage("OfficeRight");
        Ear ear;
        ear.Listen(FramesOf(0.8));
        double l = 0, r = 0;
        for (std::size_t i = 0; i < ear.left.size(); ++i)
            l += std::abs(ear.left[i]), r += std::abs(ear.right[i]);
        if (leftSide)
            EXPECT_GT(l, 1.5 * r);
        else
            EXPECT_GT(r, 1.5 * l);
    }
}

TEST_F(SoundBed, TheCreaksLeaveTheNightAsItWas) {
    // The same seeded night, once with its far creaks and once without: the same moves at the same times.
    // Nobody plays, so the night ends when someone comes in.
    auto moves = [&](bool creaks) {
        Fresh();
        engine::Random::Seed(29);
        Parameters::CurrentNight = 2;
        nighttest::TraceLog trace;
        engine::SceneManager::LoadNow("Game");
        if (!creaks) Find("RoomTone").GetComponent<RoomTone>()->creaks.clear();
        RunUntil([] { return SceneName() != "Game"; }, 400);
        int heard = 0;
        for (auto& e : trace.Events("sound")) heard += e["object"] == "RoomTone/Creaks" ? 1 : 0;
        EXPECT_EQ(heard >= 2, creaks) << heard;
        std::vector<std::string> out;
        for (auto& e : trace.Events("position")) out.push_back(e.dump());
        for (auto& e : trace.Events("lose")) out.push_back(e.dump());
        return out;
    };
    const auto with = moves(true);
    EXPECT_GT(with.size(), 5u);
    EXPECT_EQ(with, moves(false));
}

}  // namespace
