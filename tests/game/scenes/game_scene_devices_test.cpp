// The alarm, Ronald, the music box, Polly and the camera monitor in the real "Game" scene: whole nights
// played by the bots or through the controls, read back from the trace.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/bots/Bots.h"
#include "game/enemies/Ronald.h"
#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/office/PollyMusicBox.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::Input;
using Json = nlohmann::ordered_json;

// Times are in seconds, since the tests compare them with clip lengths and waits. "t" has to be
// present: reading a missing key from a const Json is undefined in nlohmann::json.
double T(const Json& e) {
    return e["t"].get<double>();
}
// Frame numbers are whole, so two events can be tied to the very same frame with no tolerance.
int FrameOf(const Json& e) {
    return e["frame"].get<int>();
}

// Play fixes the seed and steps the engine frame by frame; the tests then judge the night from its
// trace. A test picks the night in Parameters before calling Play, so Fresh has to leave that
// choice in place.
class GameSceneDevices : public nighttest::NightTest {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::InstallSystems();
        RegisterScenes();
        // The times expected below, such as 5.6 s at the door and music at speed 1, belong to
        // Normal.
        Parameters::SelectedDifficulty = Difficulty::Normal;
    }
    void TearDown() override {
        // Input is shared by the whole process, so a key or pointer still held would leak into the
        // next test.
        Input::Reset();
        NightTest::TearDown();
    }
    // Plays a fresh night with `seed` until the scene changes or `limit` seconds have passed,
    // feeding `player` before every frame.
    static void Play(std::uint32_t seed, const std::function<void()>& player, double limit) {
        Fresh();
        Input::Reset();
        // Seeded before the load, so that random draws made while the scene is being built also
        // follow the seed.
        engine::Random::Seed(seed);
        engine::SceneManager::LoadNow("Game");
        // A second counts as 60 frames: a limit of 120 allows 7200 frames, and a limit of 0 loads
        // the scene without running one.
        for (int frame = 0; frame < int(limit * 60) && SceneName() == "Game"; ++frame) {
            // A null player becomes an empty std::function, which throws when called.
            if (player) player();
            engine::Engine::Frame(nighttest::kFrame);
        }
    }
    // One enemy's moves, in order.
    static std::vector<Json> Moves(const nighttest::TraceLog& trace, const std::string& enemy) {
        std::vector<Json> out;
        for (auto& e : trace.Events("position"))
            if (e["enemy"] == enemy) out.push_back(e);
        return out;
    }
    // The move of `moves` made on `frame`; null when there is none.
    static const Json* MoveOn(const std::vector<Json>& moves, int frame) {
        // The result points into `moves`, so the caller must keep that vector alive and unchanged
        // while using it.
        for (auto& m : moves)
            if (FrameOf(m) == frame) return &m;
        return nullptr;
    }
    static engine::GameObject& Obj(const std::string& name) {
        auto* o = engine::SceneManager::Current()->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // A press and release where a finger would tap the control, then a frame.
    static void Tap(const std::string& name) {
        // A failed ASSERT leaves Tap but not the test that called it; the press is skipped and the
        // test goes on.
        ASSERT_TRUE(engine::ui::IsPointerTarget(Obj(name))) << name << " cannot be reached";
        Input::PointerMove(*engine::ui::ScreenPointOf(Obj(name)));
        Input::PointerDown();
        Input::PointerUp();
        Frames(1);
    }
    static void Key(const std::string& name, bool down) {
        // The frame that follows gives the scene a chance to react before the caller checks
        // anything.
        down ? Input::KeyDown(name) : Input::KeyUp(name);
        Frames(1);
    }
};

TEST_F(GameSceneDevices, OnNightThreeAnIgnoredAlarmBringsRonaldsAttackFromTheDoorHeWasSentTo) {
    Parameters::CurrentNight = 3;
    int byRonald = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        nighttest::TraceLog trace;
        Play(seed, MakeBot("idle"), 120);
        const auto losses = trace.Events("lose");
        const auto rings = trace.Events("alarm_on");
        ASSERT_FALSE(losses.empty()) << seed;
        ASSERT_FALSE(rings.empty()) << seed;
        // A seed in which another enemy wins the race still proves something: that loss must fall
        // before Ronald's was due. With a ring at 40 s, it has to come before 45.6 s.
        if (losses[0]["enemy"] != "Ronald") {
            EXPECT_LT(T(losses[0]), T(rings[0]) + 5.6) << "someone else came first, seed " << seed;
            continue;
        }
        ++byRonald;
        const auto ronald = Moves(trace, "Ronald");
        const Json* sent = MoveOn(ronald, FrameOf(rings[0]));
        ASSERT_NE(sent, nullptr) << "the ring sends him at once, seed " << seed;
        EXPECT_TRUE((*sent)["to"] == "OfficeLeft" || (*sent)["to"] == "OfficeRight") << *sent;
        // Whole events are compared, time and frame included, so even a later move to the same
        // door would fail.
        EXPECT_EQ(ronald.back(), *sent) << "he waits at that door, seed " << seed;
        // The tolerance is just over one frame, which lasts about 0.0167 s.
        EXPECT_NEAR(T(losses[0]) - T(rings[0]), 5.6, 0.02) << "night 3 at Normal, seed " << seed;
        EXPECT_EQ(losses[0]["hidden"], false);
        const auto attacks = trace.Events("attack");
        ASSERT_FALSE(attacks.empty());
        EXPECT_EQ(attacks[0]["enemy"], "Ronald");
        EXPECT_EQ(T(attacks[0]), T(losses[0]));
    }
    // Without this minimum the test could pass with every seed taking the `continue` above.
    EXPECT_GE(byRonald, 4) << "nobody else is near the office 40 s into night 3";
}

TEST_F(GameSceneDevices, SwitchingTheAlarmOffInTimeSendsRonaldBehindHisDoorAndBackToHisWalk) {
    Parameters::CurrentNight = 3;
    for (std::uint32_t seed : {1u, 2u}) {
        nighttest::TraceLog trace;
        Play(seed, MakeBot("keeper"), 400);
        const auto rings = trace.Events("alarm_on");
        const auto offs = trace.Events("alarm_off");
        // The checks sit inside a loop over the switch-offs, so an empty list would pass
        // unnoticed.
        ASSERT_GE(offs.size(), 5u) << seed;
        const auto ronald = Moves(trace, "Ronald");
        for (const Json& off : offs) {
            const Json* ring = nullptr;
            // There is no break, so the last ring at or before the switch-off wins. With rings at
            // 40 and 75 s, a switch-off at 78 s is paired with the one at 75.
            for (auto& r : rings)
                if (T(r) <= T(off)) ring = &r;
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ((*ring)["camera"], off["camera"]);
            EXPECT_LT(T(off) - T(*ring), 5.6) << "in time";
            const Json* sent = MoveOn(ronald, FrameOf(*ring));
            const Json* back = MoveOn(ronald, FrameOf(off));
            ASSERT_NE(sent, nullptr);
            ASSERT_NE(back, nullptr) << off;
            EXPECT_EQ((*back)["from"], (*sent)["to"]);
            EXPECT_EQ((*back)["to"], (*sent)["to"] == "OfficeLeft" ? "3-A" : "3-B") << *back;
            // His walk starts over with a full wait, unless the next ring calls him first.
            for (auto& next : ronald) {
                // Skips the earlier moves and the move back itself, which shares the switch-off's
                // time. The break below then limits the check to the first move after it.
                if (T(next) <= T(off)) continue;
                bool called = false;
                // A move on the frame of a ring is the alarm calling him, which may cut his wait
                // short.
                for (auto& r : rings) called = called || FrameOf(r) == FrameOf(next);
                if (!called) {
                    EXPECT_GE(T(next) - T(off), 15.0 - 0.02) << next;
                    EXPECT_LE(T(next) - T(off), 30.0 + 0.02) << next;
                }
                break;
            }
        }
        for (auto& a : trace.Events("attack")) EXPECT_NE(a["enemy"], "Ronald") << seed;
        EXPECT_EQ(trace.Events("win").size(), 1u) << seed;
    }
}

TEST_F(GameSceneDevices, AnUnwoundMusicBoxEndsInPollysRunAndTheLoss) {
    // The lengths are read from the clips, so the expected times follow the audio if it is
    // replaced.
    const float music = engine::Resources::LoadAudio("Audio/music_box")->length();
    const float run = engine::Resources::LoadAudio("Audio/polly_run")->length();
    ASSERT_GT(music, 10.0f);
    int byPolly = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        nighttest::TraceLog trace;
        Play(seed, MakeBot("idle"), 120);
        const auto losses = trace.Events("lose");
        ASSERT_FALSE(losses.empty()) << seed;
        if (losses[0]["enemy"] != "Polly") continue;
        ++byPolly;
        const auto ends = trace.Events("music_end");
        ASSERT_EQ(ends.size(), 1u) << "one run-out, one end, seed " << seed;
        // The end's time is compared with the clip's length directly, which works only if the
        // clock reads about zero when the night starts.
        EXPECT_NEAR(T(ends[0]), music, 0.05) << "night 1 at Normal plays at speed 1";
        const auto polly = Moves(trace, "Polly");
        ASSERT_EQ(polly.size(), 1u);
        EXPECT_EQ(polly[0]["from"], "1-B");
        EXPECT_EQ(polly[0]["to"], "");
        EXPECT_EQ(FrameOf(polly[0]), FrameOf(ends[0]));
        const auto runs = trace.Events("polly_run");
        ASSERT_EQ(runs.size(), 1u);
        // For a sound of 6 s, the run is logged 4 s after the music ends with "time" at 2, and the
        // loss comes at 6 s.
        EXPECT_NEAR(T(runs[0]) - T(ends[0]), run * 2 / 3, 0.03) << "she runs in the last third of her sound";
        EXPECT_NEAR(runs[0]["time"].get<double>(), run / 3, 1e-3);
        EXPECT_NEAR(T(losses[0]) - T(ends[0]), run, 0.03);
        bool jumpscare = false;
        for (auto& e : trace.Events("active"))
            jumpscare =
                jumpscare || (e["object"] == "PollyJumpscare" && e["active"] == true && T(e) == T(losses[0]));
        EXPECT_TRUE(jumpscare) << seed;
        EXPECT_EQ(SceneName(), "MainMenu");
    }
    EXPECT_GE(byPolly, 3) << "on night 1 nobody else gets in within 50 s";
}

// The keeper plays night 1 through the controls; from its traces: the nights it survives, and the
// monitor redrawing in the very frame an enemy enters or leaves the camera on screen.
TEST_F(GameSceneDevices, TheKeeperSurvivesNightOneInMostSeedsAndTheMonitorFollowsEveryMove) {
    Parameters::CurrentNight = 1;
    int survived = 0, redrawn = 0;
    const int seeds = 10;
    for (int seed = 1; seed <= seeds; ++seed) {
        nighttest::TraceLog trace;
        Play(std::uint32_t(seed), MakeBot("keeper"), 380);
        survived += !trace.Events("win").empty();
        EXPECT_TRUE(trace.Events("music_end").empty()) << "the keeper never lets the music run out";

        // The state the replay starts from: monitor down, camera 1-A selected. The events below
        // update both.
        bool open = false;
        std::string shown = "1-A";
        // The panel, the camera shown and the moves, in the trace's own order.
        std::vector<Json> ordered;
        std::istringstream lines(trace.text());
        // The trace holds one JSON object per line. It is parsed whole because Events returns a
        // single kind, which would lose the order between kinds.
        for (std::string line; std::getline(lines, line);) {
            Json j = Json::parse(line);
            const std::string kind = j["event"];
            if (kind == "active" || kind == "camera" || kind == "position") ordered.push_back(std::move(j));
        }
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const Json& e = ordered[i];
            // The state is updated before the moves are judged, so a move is checked against the
            // monitor as it stood at that point of the trace.
            if (e["event"] == "active" && e["object"] == "CameraPanel") open = e["active"].get<bool>();
            if (e["event"] == "camera") shown = e["name"];
            if (e["event"] != "position" || !open) continue;
            // Polly counts on 1-B alone; the others count on the camera they leave and the one
            // they enter.
            const bool here =
                e["enemy"] == "Polly" ? shown == "1-B" : (e["from"] == shown || e["to"] == shown);
            bool redraw = false;
            // Looks forward through the rest of the frame only. If an enemy goes from 2-A to 3-A
            // while 3-A is shown, a "camera" event for 3-A must follow that move before the frame
            // number changes.
            for (std::size_t k = i + 1; k < ordered.size() && FrameOf(ordered[k]) == FrameOf(e); ++k)
                redraw = redraw || (ordered[k]["event"] == "camera" && ordered[k]["name"] == shown);
            if (here) {
                EXPECT_TRUE(redraw) << "not redrawn: " << e;
                ++redrawn;
            }
        }
    }
    EXPECT_GE(survived, seeds * 8 / 10) << survived << " of " << seeds;
    // Keeps the redraw check from passing because the monitor was never up at the right moment.
    EXPECT_GE(redrawn, 20) << "the keeper saw enemies come and go";
}

// A and W act through their controls: not while the pause menu lies over them.
TEST_F(GameSceneDevices, TheAlarmAndWindKeysWaitForTheControlsToBeReachable) {
    Parameters::CurrentNight = 3;
    // Only loads the night; the frames are run by RunUntil and the taps.
    Play(1, nullptr, 0);
    ASSERT_TRUE(RunUntil([] { return !AlarmController::AlarmCamera().empty(); }, 41));
    // Kept as a copy, so the check under the pause menu compares with the camera that rang.
    const std::string camera(AlarmController::AlarmCamera());
    Tap("CameraToggle");
    // The ringing camera has to be on screen for its switch-off button to be reachable.
    Tap(camera);
    ASSERT_TRUE(engine::ui::IsPointerTarget(Obj("AlarmOffButton")));

    Tap("PauseButton");
    Key("A", true);
    Key("A", false);
    EXPECT_EQ(AlarmController::AlarmCamera(), camera) << "A under the pause menu does nothing";
    Tap("Resume");
    Key("A", true);
    Key("A", false);
    EXPECT_TRUE(AlarmController::AlarmCamera().empty());
    EXPECT_TRUE(Ronald::Position() == "3-A" || Ronald::Position() == "3-B");

    auto& box = *Obj("PollyMusicBox").GetComponent<PollyMusicBox>();
    // The winding control belongs to camera 1-B, so W needs that camera selected.
    Tap("1-B");
    Tap("PauseButton");
    Key("W", true);
    EXPECT_FALSE(box.winding()) << "W under the pause menu does nothing";
    // Released before Resume, so the winding seen afterwards comes from a new press and not from a
    // key held through the pause.
    Key("W", false);
    Tap("Resume");
    Key("W", true);
    EXPECT_TRUE(box.winding());
    Key("W", false);
    EXPECT_FALSE(box.winding());
}

}  // namespace
