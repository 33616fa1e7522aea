// Whole nights in the real "Game" scene, played by a player who taps its controls or by the bots, and
// read back from the trace: the enemies, the closet, the call button, the alarm, the music box and
// Polly, the camera monitor, the pause menu, the end of the night.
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
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystems.h"
#include "game/bots/Bots.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Ronald.h"
#include "game/night/GameController.h"
#include "game/night/VideoController.h"
#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/office/Dictaphone.h"
#include "game/office/Mask.h"
#include "game/office/PollyMusicBox.h"
#include "game/scene_lookup.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::Input;
using Json = nlohmann::ordered_json;

// A player who taps the night scene's controls. Each kind of care can be switched on.
struct Player {
    // Lets the music fall below half, then holds the winding button until it is nearly full.
    bool windsTheMusicBox = true;
    // Hides while Bert is at either office door and comes out once he has gone.
    bool hidesFromBert = false;
    // Calls when Garry is at OfficeRight or 3-A, provided the call button can be used.
    bool callsGarryBack = false;
    // Hides at the first chance and stays in. Not to be combined with hidesFromBert, which would
    // take the player out again whenever Bert is not at a door.
    bool staysHidden = false;

    // One decision per frame; call before each frame.
    void Act() {
        // The rules are tried in order of urgency: finish winding, the closet, Garry, the music
        // box, and last lowering the monitor. The first that applies returns, so a frame holds one
        // tap at most and a plan of several steps is spread over several frames.
        engine::Scene* scene = engine::SceneManager::Current();
        if (!scene || scene->name() != "Game") return;
        // The player is called before the first frame too, when the night may not be running yet.
        if (!GameController::instance || !GameController::instance->isGameActive()) return;
        auto* panel = scene->Find("CameraPanel");
        auto* box = scene->Find("PollyMusicBox")->GetComponent<PollyMusicBox>();
        // The pointer is held on the button during winding, so nothing else can be tapped. Even
        // Bert at the door waits until the box is full.
        if (winding_) {
            // Stops a little short of 1, so the release does not depend on a float reaching the
            // full value exactly.
            if (box->remaining() < 0.99f) return;
            Input::PointerUp();
            winding_ = false;
            return;
        }
        const bool bertAtDoor = Bert::Position() == "OfficeLeft" || Bert::Position() == "OfficeRight";
        const bool garryThreatens = Garry::Position() == "OfficeRight" || Garry::Position() == "3-A";
        auto* call = scene->Find("CallGarryButton")->GetComponent<engine::Button>();
        // The inequality covers both directions: Bert at the door and the player outside means go
        // in, Bert gone and the player inside means come out. When the two agree there is nothing
        // to do.
        if ((hidesFromBert && bertAtDoor != Closet::IsHiden()) || (staysHidden && !Closet::IsHiden())) {
            // The raised monitor covers the office controls, so it is lowered first and the closet
            // is tapped on a later frame, when this condition is met again.
            if (panel->activeSelf()) return Tap("CameraToggle");
            return Tap("Closet");
        }
        // Without the check of `interactable`, the player would keep tapping a button that cannot
        // answer.
        if (callsGarryBack && garryThreatens && call->interactable) {
            if (panel->activeSelf()) return Tap("CameraToggle");
            return Tap("CallGarryButton");
        }
        // Starting at 0.5 and stopping at 0.99 keeps the player from going back to the box every
        // few frames.
        if (windsTheMusicBox && box->remaining() < 0.5f) {
            // Up to three decisions on separate frames: raise the monitor, select 1-B so that the
            // button appears, then press and hold. The conditions are read from the scene each
            // time, so steps already done are skipped.
            if (!panel->activeSelf()) return Tap("CameraToggle");
            if (!scene->Find("PollyMusicBoxButton")->activeSelf()) return Tap("1-B");
            Point("PollyMusicBoxButton");
            Input::PointerDown();
            winding_ = true;
            return;
        }
        // With nothing to do the monitor goes down, leaving the closet and the call button within
        // reach.
        if (panel->activeSelf()) Tap("CameraToggle");
    }

  private:
    // PointAt records a failure that names the control, so a covered button shows up in the test's
    // report.
    static void Point(const std::string& name) { scenetest::SceneLookup::PointAt(name); }
    static void Tap(const std::string& name) {
        Point(name);
        Input::PointerDown();
        Input::PointerUp();
    }
    // True from the press until the release, across frames. Play resets the input but not this
    // flag, so a new night needs a new Player: one whose night ended in mid-winding would still
    // believe it holds the button.
    bool winding_ = false;
};

// The tests set up Parameters, play a night to its end or to a chosen moment, and check the trace
// or the live scene. SceneLookup supplies the lookups, which throw on a missing object.
class ScenesGame : public nighttest::NightTest, protected scenetest::SceneLookup {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        engine::InstallSystems();
        RegisterScenes();
    }
    void TearDown() override {
        Input::Reset();
        NightTest::TearDown();
    }
    // Plays a fresh night with `seed` until the scene changes or `limit` seconds have passed, feeding
    // `player` before every frame; true when the night's scene was left.
    static bool Play(std::uint32_t seed, const std::function<void()>& player, double limit) {
        // The night and difficulty are chosen before Play is called, so Fresh must not undo them.
        Fresh();
        Input::Reset();
        // The seed comes before the load because building the scene may already draw random
        // numbers.
        engine::Random::Seed(seed);
        engine::SceneManager::LoadNow("Game");
        // The scene is checked before each frame, so the loop stops right after the frame that
        // left the night, and no further frame of the next scene is run.
        for (int frame = 0; frame < int(limit * 60) && SceneName() == "Game"; ++frame) {
            if (player) player();
            engine::Engine::Frame(nighttest::kFrame);
        }
        // False means that the time ran out, as it does on purpose for an endless night whose
        // result stays on screen.
        return SceneName() != "Game";
    }
    // The player is taken by reference, so what it remembers between frames lives in the caller's
    // object.
    static bool Play(std::uint32_t seed, Player& player, double limit) {
        return Play(
            seed, [&player] { player.Act(); }, limit);
    }
    static double T(const Json& e) { return e["t"].get<double>(); }
    static int FrameOf(const Json& e) { return e["frame"].get<int>(); }
    // One enemy's moves, in order.
    static std::vector<Json> Moves(const nighttest::TraceLog& trace, const std::string& enemy) {
        // The events are copied, so the list stays usable on its own and pointers from MoveOn
        // refer to it.
        std::vector<Json> out;
        for (auto& e : trace.Events("position"))
            if (e["enemy"] == enemy) out.push_back(e);
        return out;
    }
    // The move of `moves` made on `frame`; null when there is none.
    static const Json* MoveOn(const std::vector<Json>& moves, int frame) {
        for (auto& m : moves)
            if (FrameOf(m) == frame) return &m;
        return nullptr;
    }
    // As a finger taps: down before one frame, up before the next.
    static void Tap(const std::string& name) {
        // PointAt has already recorded the failure; pressing now would hit whatever lies under the
        // old pointer position.
        if (!PointAt(name)) return;
        Input::PointerDown();
        // The press gets a frame of its own, so a tap advances the night by two frames.
        engine::Engine::Frame(nighttest::kFrame);
        Input::PointerUp();
        engine::Engine::Frame(nighttest::kFrame);
    }
    static void Key(const std::string& name, bool down) {
        down ? Input::KeyDown(name) : Input::KeyUp(name);
        Frames(1);
    }
    static const Json* FindScene(const nighttest::TraceLog& trace, const std::string& name) {
        // Static, so the returned pointer outlives the call. Each later match overwrites it: use
        // the result at once and do not hold two of them.
        static Json found;
        for (auto& e : trace.Events("scene"))
            if (e["name"] == name) return &(found = e);
        return nullptr;
    }
};

TEST_F(ScenesGame, NightOneLostToBertAtTheLeftDoor) {
    // The player keeps Polly's music going and does nothing else.
    Parameters::SelectedDifficulty = Difficulty::Normal;
    nighttest::TraceLog trace;
    Player player;
    // Bert's coming through the left door belongs to seed 2. A change in the number or order of
    // random draws can alter the story without anything being broken.
    ASSERT_TRUE(Play(2, player, 400));
    EXPECT_EQ(SceneName(), "MainMenu");
    const auto losses = trace.Events("lose");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["enemy"], "Bert");
    EXPECT_EQ(losses[0]["accepted"], true);
    EXPECT_EQ(losses[0]["hidden"], false);
    const auto attacks = trace.Events("attack");
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(T(attacks[0]), T(losses[0]));
    // Overwritten by each of Bert's moves, so it ends up holding his last one before the loss.
    Json lastBert;
    for (auto& e : trace.Events("position"))
        if (e["enemy"] == "Bert") lastBert = e;
    EXPECT_EQ(lastBert["from"], "3-A");
    EXPECT_EQ(lastBert["to"], "OfficeLeft");
    EXPECT_NEAR(T(losses[0]) - T(lastBert), 5.3, 0.04) << "his wait at the door";
    // If the screen never appears, -1 remains and the difference below is negative, so the check
    // fails.
    double loseScreen = -1;
    for (auto& e : trace.Events("active"))
        if (e["object"] == "LoseScreen" && e["active"] == true) loseScreen = T(e);
    EXPECT_NEAR(loseScreen - T(losses[0]), 1.0, 0.02);
    ASSERT_NE(FindScene(trace, "MainMenu"), nullptr);
    // The end runs on a fixed timetable: a loss at 100 s shows the lose screen at 101 s and the
    // main menu at 102 s.
    EXPECT_NEAR(T(*FindScene(trace, "MainMenu")) - T(losses[0]), 2.0, 0.02);
    EXPECT_EQ(trace.Analytics("Attack").at(0)["enemy"], "Bert");
}

TEST_F(ScenesGame, HidingAtTheRightMomentsKeepsBertOutAllNight) {
    nighttest::TraceLog trace;
    Player player;
    player.hidesFromBert = true;
    ASSERT_TRUE(Play(3, player, 400));
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_TRUE(trace.Events("lose").empty());
    ASSERT_EQ(trace.Events("win").size(), 1u);
    int sentBack = 0;
    for (auto& e : trace.Events("position"))
        if (e["enemy"] == "Bert" && e["from"] == "OfficeLeft") ++sentBack;
    EXPECT_GE(sentBack, 1) << "he came to the door and left again";
    // One event for going in and one for coming out is the least that a single visit from Bert
    // produces.
    EXPECT_GE(trace.Events("hide").size(), 2u);
    // The win is stored as progress, and not just shown.
    EXPECT_EQ(engine::Settings::GetInt("MaxCompletedNight"), 1);
}

TEST_F(ScenesGame, GarryIgnoresTheClosetAndTheCallButtonSendsHimBack) {
    Parameters::CurrentNight = 2;
    {
        // Hiding from everyone: Garry gets in all the same.
        nighttest::TraceLog trace;
        Player player;
        player.staysHidden = true;
        // The result is not checked here, because the loss examined below already tells how the
        // night ended.
        Play(1, player, 400);
        const auto losses = trace.Events("lose");
        ASSERT_FALSE(losses.empty());
        EXPECT_EQ(losses[0]["enemy"], "Garry");
        EXPECT_EQ(losses[0]["hidden"], true);
    }
    // The first log was destroyed with the block above, so this one holds the second night alone.
    nighttest::TraceLog trace;
    Player player;
    player.hidesFromBert = true;
    player.callsGarryBack = true;
    ASSERT_TRUE(Play(1, player, 400));
    EXPECT_TRUE(trace.Events("lose").empty());
    int calledBack = 0;
    for (auto& e : trace.Events("position"))
        if (e["enemy"] == "Garry" && (e["from"] == "OfficeRight" || e["from"] == "3-A")) {
            // Called back from either place, he lands on 2-A. His own step from 3-A to the office
            // would fail here too, so the player has to call before he takes it.
            EXPECT_EQ(e["to"], "2-A");
            ++calledBack;
        }
    EXPECT_GE(calledBack, 1);
    // Each accepted call must match one move back; a call that moved nobody would break the
    // equality.
    EXPECT_EQ(trace.Events("call_garry").size(), std::size_t(calledBack));
}

TEST_F(ScenesGame, ACustomNightmareWithNobodyInItIsWonAtSix) {
    Parameters::CurrentNight = 9;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    // Progress is set below 9, so the 9 read at the end has to come from this win.
    engine::Settings::SetInt("MaxCompletedNight", 7);
    nighttest::TraceLog trace;
    Player player;
    player.windsTheMusicBox = false;  // nobody is there to come when it runs out
    ASSERT_TRUE(Play(1, player, 400));
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_TRUE(trace.Events("lose").empty());
    const auto texts = trace.Events("text");
    // Keeps the last text the clock was given, which is the one standing when the night was won.
    Json lastTime;
    for (auto& e : texts)
        if (e["object"] == "TimeText") lastTime = e;
    EXPECT_EQ(lastTime["text"], "06:00 AM");
    EXPECT_EQ(engine::Settings::GetInt("MaxCompletedNight"), 9);
    const auto wins = trace.Analytics("Win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["time"], 6);
    EXPECT_EQ(wins[0]["night"], 9);
    // The write itself must appear in the trace with the right value, besides the setting reading
    // 9 afterwards.
    bool stored = false;
    for (auto& e : trace.Events("setting"))
        stored = stored || (e["key"] == "MaxCompletedNight" && e["value"] == 9);
    EXPECT_TRUE(stored);
}

TEST_F(ScenesGame, AnEndlessNightmareLossFillsTheResultAndStays) {
    Parameters::CurrentNight = 8;
    nighttest::TraceLog trace;
    Player player;
    player.windsTheMusicBox = false;  // Polly comes when the music runs out
    // False is the expected result: the loss does not leave the scene, so the loop runs its full
    // 7200 frames.
    EXPECT_FALSE(Play(1, player, 120));
    EXPECT_EQ(SceneName(), "Game");
    auto& scene = *engine::SceneManager::Current();
    EXPECT_TRUE(scene.Find("EndlessNightmareResultScreen")->activeSelf());
    EXPECT_FALSE(scene.Find("LoseScreen")->activeSelf());
    const auto losses = trace.Events("lose");
    ASSERT_FALSE(losses.empty());
    const std::string minutes =
        scene.Find("MinutesTextEndlessNightmare")->GetComponent<engine::Text>()->text();
    const std::string seconds =
        scene.Find("SecondsTextEndlessNightmare")->GetComponent<engine::Text>()->text();
    const std::string sentence =
        scene.Find("EndlessNightmareResultText")->GetComponent<engine::Text>()->text();
    // Two characters even though the night lasted less than ten minutes, so the minutes are padded
    // with a zero, as in "01".
    EXPECT_EQ(minutes.size(), 2u);
    // The sentence has to agree with the separate fields: "01" and "05" must appear in it as
    // "01:05".
    EXPECT_NE(sentence.find(minutes + ":" + seconds), std::string::npos) << sentence;
    // The difficulty is named in the result; this test leaves it at its default.
    EXPECT_NE(sentence.find("Normal"), std::string::npos) << sentence;
    ASSERT_EQ(trace.Analytics("Endless Night").size(), 1u);
    // The result screen's own buttons lead out.
    EXPECT_TRUE(engine::ui::IsPointerTarget(*scene.Find("ResultRestart")));
    EXPECT_TRUE(engine::ui::IsPointerTarget(*scene.Find("ShareButton")));
}

TEST_F(ScenesGame, LosingTheWindowsFocusPausesTheNightUntilThePlayerResumes) {
    // Runs 1230 frames with nobody at the controls, so the clock and the music have moved on from
    // their starting values.
    Play(3, nullptr, 20.5);
    auto& time = *Find("TimeText").GetComponent<engine::Text>();
    auto& box = *Find("PollyMusicBox").GetComponent<PollyMusicBox>();
    // These are copies taken before the pause; the references above keep showing the live values.
    const std::string shown = time.text();
    const float music = box.remaining();
    const std::string bert(Bert::Position()), garry(Garry::Position());
    ASSERT_FALSE(Find("PauseMenu").activeSelf());

    // No frame runs between this call and the checks, so the menu has to open within the focus
    // change itself.
    engine::Platform::SetFocus(false);
    EXPECT_TRUE(Find("PauseMenu").activeSelf());
    EXPECT_TRUE(Tappable("Resume"));
    for (const char* covered : {"Closet", "CallGarryButton", "CameraToggle", "PauseButton"})
        EXPECT_FALSE(Tappable(covered)) << covered << " answers behind the pause menu";
    engine::Platform::SetFocus(true);
    // Two minutes of frames go by under the menu, long enough for an enemy or the clock to move if
    // anything still ran.
    Seconds(120);
    EXPECT_TRUE(Find("PauseMenu").activeSelf()) << "coming back does not resume by itself";
    EXPECT_EQ(time.text(), shown);
    // Exact equality is intended: even a single frame of draining would show.
    EXPECT_EQ(box.remaining(), music) << "the music box stands still with the night";
    EXPECT_EQ(Bert::Position(), bert);
    EXPECT_EQ(Garry::Position(), garry);

    Tap("Resume");
    EXPECT_FALSE(Find("PauseMenu").activeSelf());
    // The pause must hand back normal speed, or the rest of the night would stand still or run at
    // the wrong pace.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Seconds(2);
    EXPECT_NE(time.text(), shown);
    EXPECT_LT(box.remaining(), music);
}

TEST_F(ScenesGame, AWonStoryNightPlaysItsOwnClipAndGoesOnToTheMenuOrIsSkipped) {
    struct Case {
        int night;
        const char* clip;
    };
    // Five nights, each watched and skipped, make ten runs.
    for (Case c : {Case{3, "Cutscenes/bert"}, Case{4, "Cutscenes/ronald"}, Case{5, "Cutscenes/garry"},
                   Case{6, "Cutscenes/polly"}, Case{7, "Cutscenes/final"}}) {
        for (bool skip : {false, true}) {
            SCOPED_TRACE(std::string(c.clip) + (skip ? " skipped" : " watched"));
            // Progress from the run before must not carry over, as the stored night is checked at
            // the end. Parameters are set after this call and before the load.
            Fresh();
            engine::InstallSystems();
            Parameters::CurrentNight = c.night;
            // A difficulty outside the table makes the clock tick once per frame: the night is won
            // in 360 frames, long before anyone can reach the office.
            Parameters::SelectedDifficulty = Difficulty(7);
            nighttest::TraceLog trace;
            engine::SceneManager::LoadNow("Game");
            // The 360 frames of the night take 6 s, which leaves ample time for whatever follows
            // the win.
            ASSERT_TRUE(RunUntil([] { return SceneName() == "VideoScene"; }, 20));
            ASSERT_EQ(trace.Events("win").size(), 1u);
            // Fatal, because the next lines dereference the clip.
            ASSERT_NE(VideoController::clip, nullptr);
            EXPECT_EQ(VideoController::clip->name, c.clip);
            EXPECT_GE(VideoController::clip->length, 8.0f);
            EXPECT_LE(VideoController::clip->length, 20.0f);
            // Copied now, while the clip is known to be set; it is needed after the scene has
            // changed.
            const float length = VideoController::clip->length;
            // The clip starts playing during the first frame of the new scene, so its event is not
            // there before.
            Frames(1);
            const auto played = trace.Events("video");
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0]["clip"], c.clip);
            EXPECT_EQ(played[0]["state"], "play");
            const double started = T(played[0]);
            if (skip) {
                Seconds(2);
                ASSERT_TRUE(Tappable("Skip"));
                Tap("Skip");
                EXPECT_EQ(SceneName(), "MainMenu");
                // The tolerance covers the two frames of the tap and the frame that started the
                // video.
                EXPECT_NEAR(Now() - started, 2.0, 0.1);
            } else {
                // The limit lies above the 20 s allowed for a clip, so a timeout means the video
                // did not lead on to the menu.
                ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 25));
                EXPECT_NEAR(Now() - started, length, 0.05);
            }
            // Watched or skipped, the video ends once; a skip must not be followed by a second,
            // natural end.
            EXPECT_EQ(trace.Events("video_end").size(), 1u);
            EXPECT_EQ(Parameters::MaxCompletedNight(), c.night);
        }
    }
}

TEST_F(ScenesGame, TheMaskAndTheDictaphoneKeepStillWhileTheCamerasAreUp) {
    nighttest::TraceLog trace;
    Play(1, nullptr, 0);
    Frames(2);
    auto& call = *Find("Dictaphone").GetComponent<engine::AudioSource>();
    ASSERT_TRUE(call.isPlaying()) << "the night's call plays from the start";
    // Counts afresh from the trace on every call, so the same lambda serves before and after the
    // tap.
    auto maskSounds = [&] {
        int n = 0;
        for (auto& e : trace.Events("sound")) n += e["clip"] == "Audio/mask" ? 1 : 0;
        return n;
    };
    Tap("CameraToggle");
    ASSERT_TRUE(Find("CameraPanel").activeSelf());
    // Reached by any way at all, not only by a tap that the panel would cover.
    Find("Mask").GetComponent<Mask>()->OnTap();
    Find("Dictaphone").GetComponent<Dictaphone>()->OnTap();
    EXPECT_EQ(maskSounds(), 0);
    EXPECT_TRUE(call.isPlaying());

    // With the monitor down the same two controls must answer, which shows that the silence above
    // came from the monitor and not from a dead control.
    Tap("CameraToggle");
    Tap("Mask");
    EXPECT_EQ(maskSounds(), 1);
    Tap("Dictaphone");
    EXPECT_FALSE(call.isPlaying()) << "a tap pauses the call";
}

TEST_F(ScenesGame, OnNightThreeAnIgnoredAlarmBringsRonaldsAttackFromTheDoorHeWasSentTo) {
    Parameters::CurrentNight = 3;
    int byRonald = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        nighttest::TraceLog trace;
        Play(seed, MakeBot("idle"), 120);
        const auto losses = trace.Events("lose");
        const auto rings = trace.Events("alarm_on");
        ASSERT_FALSE(losses.empty()) << seed;
        ASSERT_FALSE(rings.empty()) << seed;
        // When someone else gets in first, the seed is still checked for order: with a ring at 40
        // s that loss must come before 45.6 s, the moment Ronald was due.
        if (losses[0]["enemy"] != "Ronald") {
            EXPECT_LT(T(losses[0]), T(rings[0]) + 5.6) << "someone else came first, seed " << seed;
            continue;
        }
        ++byRonald;
        const auto ronald = Moves(trace, "Ronald");
        // Found by the ring's frame number, so a move even one frame late counts as missing.
        const Json* sent = MoveOn(ronald, FrameOf(rings[0]));
        ASSERT_NE(sent, nullptr) << "the ring sends him at once, seed " << seed;
        EXPECT_TRUE((*sent)["to"] == "OfficeLeft" || (*sent)["to"] == "OfficeRight") << *sent;
        EXPECT_EQ(ronald.back(), *sent) << "he waits at that door, seed " << seed;
        EXPECT_NEAR(T(losses[0]) - T(rings[0]), 5.6, 0.02) << "night 3 at Normal, seed " << seed;
        EXPECT_EQ(losses[0]["hidden"], false);
        const auto attacks = trace.Events("attack");
        ASSERT_FALSE(attacks.empty());
        EXPECT_EQ(attacks[0]["enemy"], "Ronald");
        // The attack and the loss must carry the identical time, so no frame may pass between
        // them.
        EXPECT_EQ(T(attacks[0]), T(losses[0]));
    }
    // At least four of the six seeds have to reach the checks above, or the test would prove
    // little.
    EXPECT_GE(byRonald, 4) << "nobody else is near the office 40 s into night 3";
}

TEST_F(ScenesGame, SwitchingTheAlarmOffInTimeSendsRonaldBehindHisDoorAndBackToHisWalk) {
    Parameters::CurrentNight = 3;
    for (std::uint32_t seed : {1u, 2u}) {
        nighttest::TraceLog trace;
        Play(seed, MakeBot("keeper"), 400);
        const auto rings = trace.Events("alarm_on");
        const auto offs = trace.Events("alarm_off");
        ASSERT_GE(offs.size(), 5u) << seed;
        const auto ronald = Moves(trace, "Ronald");
        for (const Json& off : offs) {
            const Json* ring = nullptr;
            // The loop runs on past each match, leaving the latest ring that is not after the
            // switch-off.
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
            // He retreats to the camera behind his own door: OfficeLeft leads to 3-A, and the
            // other door to 3-B.
            EXPECT_EQ((*back)["to"], (*sent)["to"] == "OfficeLeft" ? "3-A" : "3-B") << *back;
            // His walk starts over with a full wait, unless the next ring calls him first.
            for (auto& next : ronald) {
                // Passes over everything up to and including the retreat, so the first move after
                // it is the one measured.
                if (T(next) <= T(off)) continue;
                bool called = false;
                for (auto& r : rings) called = called || FrameOf(r) == FrameOf(next);
                if (!called) {
                    // The full wait is 15 to 30 s, with about one frame allowed at either end. A
                    // switch-off at 80 s puts his next free move between 95 and 110 s.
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

TEST_F(ScenesGame, AnUnwoundMusicBoxEndsInPollysRunAndTheLoss) {
    const float music = engine::Resources::LoadAudio("Audio/music_box")->length();
    const float run = engine::Resources::LoadAudio("Audio/polly_run")->length();
    ASSERT_GT(music, 10.0f);
    int byPolly = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        nighttest::TraceLog trace;
        Play(seed, MakeBot("idle"), 120);
        const auto losses = trace.Events("lose");
        ASSERT_FALSE(losses.empty()) << seed;
        // Seeds lost to someone else say nothing about Polly and are passed over; the count at the
        // end limits how many may be.
        if (losses[0]["enemy"] != "Polly") continue;
        ++byPolly;
        const auto ends = trace.Events("music_end");
        ASSERT_EQ(ends.size(), 1u) << "one run-out, one end, seed " << seed;
        EXPECT_NEAR(T(ends[0]), music, 0.05) << "night 1 at Normal plays at speed 1";
        const auto polly = Moves(trace, "Polly");
        ASSERT_EQ(polly.size(), 1u);
        EXPECT_EQ(polly[0]["from"], "1-B");
        EXPECT_EQ(polly[0]["to"], "");
        EXPECT_EQ(FrameOf(polly[0]), FrameOf(ends[0]));
        const auto runs = trace.Events("polly_run");
        ASSERT_EQ(runs.size(), 1u);
        // The three times fit together: with a 9 s sound the run is logged 6 s after the music
        // stops, "time" then reads 3, and the loss follows at 9 s.
        EXPECT_NEAR(T(runs[0]) - T(ends[0]), run * 2 / 3, 0.03) << "she runs in the last third of her sound";
        EXPECT_NEAR(runs[0]["time"].get<double>(), run / 3, 1e-3);
        EXPECT_NEAR(T(losses[0]) - T(ends[0]), run, 0.03);
        // The jumpscare must be switched on at exactly the time of the loss; one shown earlier or
        // later does not count.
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
TEST_F(ScenesGame, TheKeeperSurvivesNightOneInMostSeedsAndTheMonitorFollowsEveryMove) {
    Parameters::CurrentNight = 1;
    int survived = 0, redrawn = 0;
    const int seeds = 10;
    for (int seed = 1; seed <= seeds; ++seed) {
        nighttest::TraceLog trace;
        Play(std::uint32_t(seed), MakeBot("keeper"), 380);
        survived += !trace.Events("win").empty();
        EXPECT_TRUE(trace.Events("music_end").empty()) << "the keeper never lets the music run out";

        // The trace is replayed from the state a new night starts in, with the monitor down and
        // 1-A selected.
        bool open = false;
        std::string shown = "1-A";
        // The panel, the camera shown and the moves, in the trace's own order.
        std::vector<Json> ordered;
        std::istringstream lines(trace.text());
        for (std::string line; std::getline(lines, line);) {
            Json j = Json::parse(line);
            // Copied out before the event is moved into the list, as the kind is still needed for
            // the test.
            const std::string kind = j["event"];
            if (kind == "active" || kind == "camera" || kind == "position") ordered.push_back(std::move(j));
        }
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            const Json& e = ordered[i];
            if (e["event"] == "active" && e["object"] == "CameraPanel") open = e["active"].get<bool>();
            if (e["event"] == "camera") shown = e["name"];
            // Moves made while the monitor is down need no redraw, so they are passed over.
            if (e["event"] != "position" || !open) continue;
            const bool here =
                e["enemy"] == "Polly" ? shown == "1-B" : (e["from"] == shown || e["to"] == shown);
            bool redraw = false;
            // Starts after the move, because a redraw logged before it would still show the old
            // position. The scan ends where the frame number changes.
            for (std::size_t k = i + 1; k < ordered.size() && FrameOf(ordered[k]) == FrameOf(e); ++k)
                redraw = redraw || (ordered[k]["event"] == "camera" && ordered[k]["name"] == shown);
            if (here) {
                EXPECT_TRUE(redraw) << "not redrawn: " << e;
                ++redrawn;
            }
        }
    }
    EXPECT_GE(survived, seeds * 8 / 10) << survived << " of " << seeds;
    // Guards the check above: with hardly any moves on screen, it would pass without having tested
    // anything.
    EXPECT_GE(redrawn, 20) << "the keeper saw enemies come and go";
}

// A and W act through their controls: not while the pause menu lies over them.
TEST_F(ScenesGame, TheAlarmAndWindKeysWaitForTheControlsToBeReachable) {
    Parameters::CurrentNight = 3;
    Play(1, nullptr, 0);
    ASSERT_TRUE(RunUntil([] { return !AlarmController::AlarmCamera().empty(); }, 41));
    const std::string camera(AlarmController::AlarmCamera());
    Tap("CameraToggle");
    // The map's buttons bear the names of the cameras, so the stored name can be tapped directly.
    Tap(camera);
    ASSERT_TRUE(engine::ui::IsPointerTarget(Find("AlarmOffButton")));

    Tap("PauseButton");
    Key("A", true);
    Key("A", false);
    EXPECT_EQ(AlarmController::AlarmCamera(), camera) << "A under the pause menu does nothing";
    Tap("Resume");
    Key("A", true);
    Key("A", false);
    EXPECT_TRUE(AlarmController::AlarmCamera().empty());
    // Switching off by key has the same effect as the button: Ronald is sent back behind one of
    // the doors.
    EXPECT_TRUE(Ronald::Position() == "3-A" || Ronald::Position() == "3-B");

    auto& box = *Find("PollyMusicBox").GetComponent<PollyMusicBox>();
    Tap("1-B");
    Tap("PauseButton");
    Key("W", true);
    EXPECT_FALSE(box.winding()) << "W under the pause menu does nothing";
    // Let go while still paused, so that the next winding can only come from the press after
    // Resume.
    Key("W", false);
    Tap("Resume");
    Key("W", true);
    EXPECT_TRUE(box.winding());
    Key("W", false);
    EXPECT_FALSE(box.winding());
}

// The closet, the monitor's camera and the alarm are static: the night's builder starts each night
// from scratch, here through the pause menu's Restart in the middle of a night.
TEST_F(ScenesGame, ARestartedNightStartsOutOfTheClosetOnOneAWithNoAlarm) {
    Parameters::CurrentNight = 3;
    nighttest::TraceLog trace;
    Play(1, nullptr, 0);
    ASSERT_TRUE(RunUntil([] { return !AlarmController::AlarmCamera().empty(); }, 41));
    // The closet comes before the monitor, which would cover it once raised.
    Tap("Closet");
    Tap("CameraToggle");
    Tap("2-B");
    // All of this state must differ from a new night's first, or the checks after the restart
    // would pass without any reset.
    ASSERT_TRUE(Closet::IsHiden());
    ASSERT_EQ(CamerasController::CurrCamera(), "2-B");
    Tap("PauseButton");
    Tap("Restart");
    // One event for the first load and one for the restart, which shows that the scene was really
    // loaded again.
    ASSERT_EQ(trace.Events("scene").size(), 2u);
    EXPECT_EQ(SceneName(), "Game");
    EXPECT_FALSE(Closet::IsHiden());
    EXPECT_EQ(CamerasController::CurrCamera(), "1-A");
    EXPECT_TRUE(AlarmController::AlarmCamera().empty());
}

}  // namespace
