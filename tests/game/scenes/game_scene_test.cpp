// Whole nights in the real "Game" scene, played through its controls and read from the trace.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystems.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/night/GameController.h"
#include "game/night/VideoController.h"
#include "game/night_fixture.h"
#include "game/office/Closet.h"
#include "game/office/Dictaphone.h"
#include "game/office/Mask.h"
#include "game/office/PollyMusicBox.h"
#include "game/scenes/Scenes.h"

namespace {

using engine::Input;

// A player who taps the night scene's controls. Each kind of care can be switched on.
struct Player {
    bool windsTheMusicBox = true;
    bool hidesFromBert = false;
    bool callsGarryBack = false;
    bool staysHidden = false;

    // One decision per frame; call before each frame.
    void Act() {
        engine::Scene* scene = engine::SceneManager::Current();
        if (!scene || scene->name() != "Game") return;
        if (!GameController::instance || !GameController::instance->isGameActive()) return;
        auto* panel = scene->Find("CameraPanel");
        auto* box = scene->Find("PollyMusicBox")->GetComponent<PollyMusicBox>();
        if (winding_) {
            if (box->remaining() < 0.99f) return;
            Input::PointerUp();
            winding_ = false;
            return;
        }
        const bool bertAtDoor = Bert::Position() == "OfficeLeft" || Bert::Position() == "OfficeRight";
        const bool garryThreatens = Garry::Position() == "OfficeRight" || Garry::Position() == "3-A";
        auto* call = scene->Find("CallGarryButton")->GetComponent<engine::Button>();
        if ((hidesFromBert && bertAtDoor != Closet::IsHiden()) || (staysHidden && !Closet::IsHiden())) {
            if (panel->activeSelf()) return Tap("CameraToggle");
            return Tap("Closet");
        }
        if (callsGarryBack && garryThreatens && call->interactable) {
            if (panel->activeSelf()) return Tap("CameraToggle");
            return Tap("CallGarryButton");
        }
        if (windsTheMusicBox && box->remaining() < 0.5f) {
            if (!panel->activeSelf()) return Tap("CameraToggle");
            if (!scene->Find("PollyMusicBoxButton")->activeSelf()) return Tap("1-B");
            Point("PollyMusicBoxButton");
            Input::PointerDown();
            winding_ = true;
            return;
        }
        if (panel->activeSelf()) Tap("CameraToggle");
    }

  private:
    static void Point(const std::string& name) {
        auto* o = engine::SceneManager::Current()->Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(engine::ui::IsPointerTarget(*o)) << name << " is covered or hidden";
        Input::PointerMove(*engine::ui::ScreenPointOf(*o));
    }
    static void Tap(const std::string& name) {
        Point(name);
        Input::PointerDown();
        Input::PointerUp();
    }
    bool winding_ = false;
};

class ScenesGame : public nighttest::NightTest {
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
    // Plays the night until the scene is `until` or `limit` seconds have passed.
    bool Play(Player& player, const std::string& until, double limit) {
        engine::SceneManager::LoadNow("Game");
        for (int frame = 0; frame < int(limit * 60); ++frame) {
            player.Act();
            engine::Engine::Frame(nighttest::kFrame);
            if (SceneName() == until) return true;
        }
        return false;
    }
    static double T(const nlohmann::ordered_json& e) { return e["t"].get<double>(); }
    static engine::GameObject& Find(const std::string& name) {
        auto* o = engine::SceneManager::Current()->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    static bool Tappable(const std::string& name) { return engine::ui::IsPointerTarget(Find(name)); }
    static void Tap(const std::string& name) {
        Input::PointerMove(*engine::ui::ScreenPointOf(Find(name)));
        Input::PointerDown();
        engine::Engine::Frame(nighttest::kFrame);
        Input::PointerUp();
        engine::Engine::Frame(nighttest::kFrame);
    }
    static const nlohmann::ordered_json* FindScene(const nighttest::TraceLog& trace,
                                                   const std::string& name) {
        static nlohmann::ordered_json found;
        for (auto& e : trace.Events("scene"))
            if (e["name"] == name) return &(found = e);
        return nullptr;
    }
};

TEST_F(ScenesGame, NightOneLostToBertAtTheLeftDoor) {
    // The player keeps Polly's music going and does nothing else.
    Parameters::SelectedDifficulty = Difficulty::Normal;
    engine::Random::Seed(2);
    nighttest::TraceLog trace;
    Player player;
    ASSERT_TRUE(Play(player, "MainMenu", 400));
    const auto losses = trace.Events("lose");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["enemy"], "Bert");
    EXPECT_EQ(losses[0]["accepted"], true);
    EXPECT_EQ(losses[0]["hidden"], false);
    const auto attacks = trace.Events("attack");
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(T(attacks[0]), T(losses[0]));
    nlohmann::ordered_json lastBert;
    for (auto& e : trace.Events("position"))
        if (e["enemy"] == "Bert") lastBert = e;
    EXPECT_EQ(lastBert["from"], "3-A");
    EXPECT_EQ(lastBert["to"], "OfficeLeft");
    EXPECT_NEAR(T(losses[0]) - T(lastBert), 5.3, 0.04) << "his wait at the door";
    double loseScreen = -1;
    for (auto& e : trace.Events("active"))
        if (e["object"] == "LoseScreen" && e["active"] == true) loseScreen = T(e);
    EXPECT_NEAR(loseScreen - T(losses[0]), 1.0, 0.02);
    ASSERT_NE(FindScene(trace, "MainMenu"), nullptr);
    EXPECT_NEAR(T(*FindScene(trace, "MainMenu")) - T(losses[0]), 2.0, 0.02);
    EXPECT_EQ(trace.Analytics("Attack").at(0)["enemy"], "Bert");
}

TEST_F(ScenesGame, HidingAtTheRightMomentsKeepsBertOutAllNight) {
    engine::Random::Seed(3);
    nighttest::TraceLog trace;
    Player player;
    player.hidesFromBert = true;
    ASSERT_TRUE(Play(player, "MainMenu", 400));
    EXPECT_TRUE(trace.Events("lose").empty());
    ASSERT_EQ(trace.Events("win").size(), 1u);
    int sentBack = 0;
    for (auto& e : trace.Events("position"))
        if (e["enemy"] == "Bert" && e["from"] == "OfficeLeft") ++sentBack;
    EXPECT_GE(sentBack, 1) << "he came to the door and left again";
    EXPECT_GE(trace.Events("hide").size(), 2u);
    EXPECT_EQ(engine::Settings::GetInt("MaxCompletedNight"), 1);
}

TEST_F(ScenesGame, GarryIgnoresTheClosetAndTheCallButtonSendsHimBack) {
    Parameters::CurrentNight = 2;
    engine::Random::Seed(1);
    {
        // Hiding from everyone: Garry gets in all the same.
        nighttest::TraceLog trace;
        Player player;
        player.staysHidden = true;
        Play(player, "MainMenu", 400);
        const auto losses = trace.Events("lose");
        ASSERT_FALSE(losses.empty());
        EXPECT_EQ(losses[0]["enemy"], "Garry");
        EXPECT_EQ(losses[0]["hidden"], true);
    }
    Fresh();
    engine::Random::Seed(1);
    nighttest::TraceLog trace;
    Player player;
    player.hidesFromBert = true;
    player.callsGarryBack = true;
    ASSERT_TRUE(Play(player, "MainMenu", 400));
    EXPECT_TRUE(trace.Events("lose").empty());
    int calledBack = 0;
    for (auto& e : trace.Events("position"))
        if (e["enemy"] == "Garry" && (e["from"] == "OfficeRight" || e["from"] == "3-A")) {
            EXPECT_EQ(e["to"], "2-A");
            ++calledBack;
        }
    EXPECT_GE(calledBack, 1);
    EXPECT_EQ(trace.Events("call_garry").size(), std::size_t(calledBack));
}

TEST_F(ScenesGame, ACustomNightmareWithNobodyInItIsWonAtSix) {
    Parameters::CurrentNight = 9;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    engine::Settings::SetInt("MaxCompletedNight", 7);
    nighttest::TraceLog trace;
    Player player;
    player.windsTheMusicBox = false;  // nobody is there to come when it runs out
    ASSERT_TRUE(Play(player, "MainMenu", 400));
    EXPECT_TRUE(trace.Events("lose").empty());
    const auto texts = trace.Events("text");
    nlohmann::ordered_json lastTime;
    for (auto& e : texts)
        if (e["object"] == "TimeText") lastTime = e;
    EXPECT_EQ(lastTime["text"], "06:00 AM");
    EXPECT_EQ(engine::Settings::GetInt("MaxCompletedNight"), 9);
    const auto wins = trace.Analytics("Win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["time"], 6);
    EXPECT_EQ(wins[0]["night"], 9);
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
    EXPECT_FALSE(Play(player, "MainMenu", 120));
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
    EXPECT_EQ(minutes.size(), 2u);
    EXPECT_NE(sentence.find(minutes + ":" + seconds), std::string::npos) << sentence;
    EXPECT_NE(sentence.find("Normal"), std::string::npos) << sentence;
    ASSERT_EQ(trace.Analytics("Endless Night").size(), 1u);
    // The result screen's own buttons lead out.
    EXPECT_TRUE(engine::ui::IsPointerTarget(*scene.Find("ResultRestart")));
    EXPECT_TRUE(engine::ui::IsPointerTarget(*scene.Find("ShareButton")));
}

TEST_F(ScenesGame, LosingTheWindowsFocusPausesTheNightUntilThePlayerResumes) {
    engine::Random::Seed(3);
    engine::SceneManager::LoadNow("Game");
    Seconds(20.5);
    auto& time = *Find("TimeText").GetComponent<engine::Text>();
    auto& box = *Find("PollyMusicBox").GetComponent<PollyMusicBox>();
    const std::string shown = time.text();
    const float music = box.remaining();
    const std::string bert(Bert::Position()), garry(Garry::Position());
    ASSERT_FALSE(Find("PauseMenu").activeSelf());

    engine::Platform::SetFocus(false);
    EXPECT_TRUE(Find("PauseMenu").activeSelf());
    EXPECT_TRUE(Tappable("Resume"));
    for (const char* covered : {"Closet", "CallGarryButton", "CameraToggle", "PauseButton"})
        EXPECT_FALSE(Tappable(covered)) << covered << " answers behind the pause menu";
    engine::Platform::SetFocus(true);
    Seconds(120);
    EXPECT_TRUE(Find("PauseMenu").activeSelf()) << "coming back does not resume by itself";
    EXPECT_EQ(time.text(), shown);
    EXPECT_EQ(box.remaining(), music) << "the music box stands still with the night";
    EXPECT_EQ(Bert::Position(), bert);
    EXPECT_EQ(Garry::Position(), garry);

    Tap("Resume");
    EXPECT_FALSE(Find("PauseMenu").activeSelf());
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
    for (Case c : {Case{3, "Cutscenes/bert"}, Case{4, "Cutscenes/ronald"}, Case{5, "Cutscenes/garry"},
                   Case{6, "Cutscenes/polly"}, Case{7, "Cutscenes/final"}}) {
        for (bool skip : {false, true}) {
            SCOPED_TRACE(std::string(c.clip) + (skip ? " skipped" : " watched"));
            Fresh();
            engine::InstallSystems();
            Parameters::CurrentNight = c.night;
            // A difficulty outside the table makes the clock tick once per frame: the night is won
            // in 360 frames, long before anyone can reach the office.
            Parameters::SelectedDifficulty = Difficulty(7);
            nighttest::TraceLog trace;
            engine::SceneManager::LoadNow("Game");
            ASSERT_TRUE(RunUntil([] { return SceneName() == "VideoScene"; }, 20));
            ASSERT_EQ(trace.Events("win").size(), 1u);
            ASSERT_NE(VideoController::clip, nullptr);
            EXPECT_EQ(VideoController::clip->name, c.clip);
            EXPECT_GE(VideoController::clip->length, 8.0f);
            EXPECT_LE(VideoController::clip->length, 20.0f);
            const float length = VideoController::clip->length;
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
                EXPECT_NEAR(Now() - started, 2.0, 0.1);
            } else {
                ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 25));
                EXPECT_NEAR(Now() - started, length, 0.05);
            }
            EXPECT_EQ(trace.Events("video_end").size(), 1u);
            EXPECT_EQ(Parameters::MaxCompletedNight(), c.night);
        }
    }
}

TEST_F(ScenesGame, TheMaskAndTheDictaphoneKeepStillWhileTheCamerasAreUp) {
    nighttest::TraceLog trace;
    engine::SceneManager::LoadNow("Game");
    Frames(2);
    auto& call = *Find("Dictaphone").GetComponent<engine::AudioSource>();
    ASSERT_TRUE(call.isPlaying()) << "the night's call plays from the start";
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

    Tap("CameraToggle");
    Tap("Mask");
    EXPECT_EQ(maskSounds(), 1);
    Tap("Dictaphone");
    EXPECT_FALSE(call.isPlaying()) << "a tap pauses the call";
}

}  // namespace
