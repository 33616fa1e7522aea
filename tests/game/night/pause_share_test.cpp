/*
 * Checks that a pause stops the night and that leaving it brings back normal speed, then how an
 * Endless Nightmare's result is formatted, reported and shared. A pause comes from the button or
 * from lost focus, and both show in the global time scale, which outlives a scene and so is
 * checked again after each change of scene. The share tests use the focus too: its return after a
 * request is what ends a share.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Platform.h"
#include "game/enemies/Bert.h"
#include "game/night/GameController.h"
#include "game/night_fixture.h"

namespace {

using nighttest::kFrame;
using nighttest::NightTest;

class NightPause : public NightTest {};

TEST_F(NightPause, APauseFreezesTheWholeNight) {
    auto night = LoadNight();
    Seconds(30.01);
    const int minutes = night.game->clock().seconds();
    const float soundAt = night.sound->time();
    ASSERT_GT(soundAt, 29.0f);
    night.pause->OnPauseClick();
    EXPECT_TRUE(night.pauseMenu->activeSelf());
    std::string bertWas(Bert::Position());
    // Ten minutes are far more than the 360 ticks of a whole night, so a clock that crept on would
    // show.
    Seconds(600);
    EXPECT_EQ(night.game->clock().seconds(), minutes) << "no tick while paused";
    EXPECT_EQ(night.sound->time(), soundAt) << "sounds stand still too";
    // A paused sound still reports that it is playing; its time stands still and goes on from
    // soundAt after the resume.
    EXPECT_TRUE(night.sound->isPlaying());
    EXPECT_EQ(Bert::Position(), bertWas);
    EXPECT_TRUE(night.game->isGameActive());
    night.pause->OnResumeClick();
    EXPECT_FALSE(night.pauseMenu->activeSelf());
    Seconds(2);
    EXPECT_EQ(night.game->clock().seconds(), minutes + 2);
    EXPECT_GT(night.sound->time(), soundAt + 1.9f);
}

TEST_F(NightPause, LosingFocusOpensThePauseMenu) {
    auto night = LoadNight();
    Seconds(5);
    engine::Platform::SetFocus(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(night.pauseMenu->activeSelf());
    engine::Platform::SetFocus(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f)
        << "coming back leaves the game paused until the player resumes";
}

TEST_F(NightPause, HomeAndRestartLeaveAtNormalSpeed) {
    auto night = LoadNight();
    Seconds(1);
    night.pause->OnPauseClick();
    night.pause->OnHomeClick();
    Frames(1);
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Parameters::CurrentNight = 8;
    // A zero time scale left from before must not reach the new night.
    engine::Time::setTimeScale(0);
    auto endless = LoadNight();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the night always starts unpaused";
    endless.game->Lose("Garry");
    Seconds(1.1);
    ASSERT_TRUE(endless.resultScreen->activeSelf());
    endless.pause->OnPauseClick();
    endless.pause->RestartClick();
    Frames(1);
    // The restart replaced the scene, so the controller is fetched anew; the pointers in endless
    // belong to the old one.
    auto* again = GameController::instance;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isGameActive()) << "a fresh night";
    EXPECT_EQ(again->clock().seconds(), 0);
    EXPECT_FALSE(engine::SceneManager::Current()->Find("EndlessNightmareResultScreen")->activeSelf());
    // Here -1 means no time limit, and the restart keeps night 8.
    EXPECT_EQ(again->clock().maxTime(), -1) << "a new Endless Nightmare";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Once the night has ended its end runs on by itself: a pause asked for then (Escape, or the window
// losing focus, in the very frame the win's wait ends) does nothing, and whatever scene comes next
// starts at normal speed even when the pause came through.
TEST_F(NightPause, APauseAfterTheNightHasEndedDoesNothingAndTheNextSceneRuns) {
    struct Case {
        const char* how;
        bool won;
        bool focusLoss;
    };
    for (const Case c :
         {Case{"Escape after a loss", false, false}, Case{"focus lost after a loss", false, true},
          Case{"Escape after the win", true, false}, Case{"focus lost after the win", true, true}}) {
        SCOPED_TRACE(c.how);
        Fresh();
        Parameters::CurrentNight = 9;  // a Custom Nightmare with nobody in it, so the win comes for sure
        auto night = LoadNight();
        // This works without braces: googletest's ASSERT macros are built so that the else below
        // still pairs with this if.
        if (c.won)
            ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 400));
        else
            night.game->Lose("Bert");
        if (c.focusLoss)
            engine::Platform::SetFocus(false);
        else
            night.pause->OnPauseClick();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(night.pauseMenu->activeSelf());
        EXPECT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3)) << "the end runs on to the menu";
        // Hands the focus back, so that the next focus loss is again a change from focused to
        // unfocused.
        engine::Platform::SetFocus(true);
    }
    Parameters::CurrentNight = 1;
    // A pause that did come through as a scene was left (the engine's own rule, for any scene).
    auto night = LoadNight();
    night.pause->OnPauseClick();
    // The scene is asked for with the pause still on, and no frame passes between the two.
    engine::SceneManager::LoadScene("MainMenu");
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the menu must not start frozen";
}

class NightEndlessResult : public NightTest {};

TEST_F(NightEndlessResult, TicksAreShownAsMinutesAndSeconds) {
    struct Case {
        int ticks;
        const char *minutes, *seconds, *time;
    };
    // Minutes are whole sixties with at least two digits and no hours: 6000 ticks give 100:00.
    for (Case c : {Case{0, "00", "00", "00:00"}, Case{59, "00", "59", "00:59"}, Case{60, "01", "00", "01:00"},
                   Case{6000, "100", "00", "100:00"}}) {
        const EndlessResult r = FormatEndlessResult(c.ticks);
        EXPECT_EQ(r.minutes, c.minutes);
        EXPECT_EQ(r.seconds, c.seconds);
        EXPECT_EQ(r.time, c.time);
    }
}

TEST_F(NightEndlessResult, TheLossFillsTheResultAndSendsTheHour) {
    Parameters::CurrentNight = 8;
    nighttest::TraceLog trace;
    auto night = LoadNight();
    // At 1 s a tick this is about 75 ticks, which hold one full sixty, sent as hour 1.
    Seconds(75.5);
    night.game->Lose("Bert");
    Seconds(1.1);
    const auto events = trace.Analytics("Endless Night");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].dump(), R"({"hour":1,"difficult":"Normal"})");
}

TEST_F(NightEndlessResult, SharingTakesTheTimeAtTheRequestAndOneShareAtATime) {
    Parameters::CurrentNight = 8;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    nighttest::TraceLog trace;
    auto night = LoadNight();
    Seconds(130);  // 118 ticks of 1.1 s
    night.game->Lose("Bert");
    Seconds(10);
    // Focus goes, returns and goes again before the request, so that early return must not count
    // as the end of a share.
    engine::Platform::SetFocus(false);  // the share sheet takes the screen
    engine::Platform::SetFocus(true);
    engine::Platform::SetFocus(false);
    night.game->ShareEndlessNightmareResult();
    // No frame passes between the first request and this read, so ticks is the count its text was
    // made from, not the one at the loss.
    const int ticks = night.game->clock().seconds();
    night.game->ShareEndlessNightmareResult();
    ASSERT_EQ(trace.Events("share").size(), 1u) << "a second tap while a share is under way does nothing";
    const std::string text = trace.Events("share")[0].dump();
    const EndlessResult r = FormatEndlessResult(ticks);
    EXPECT_NE(text.find(r.time), std::string::npos) << text;
    EXPECT_NE(text.find("Hard"), std::string::npos) << text;
    EXPECT_NE(text.find("details?id="), std::string::npos) << text;
    // The returning focus ends the share; two frames later a new request goes through.
    engine::Platform::SetFocus(true);
    Frames(2);
    EXPECT_FALSE(night.share->isProcessing());
    night.game->ShareEndlessNightmareResult();
    EXPECT_EQ(trace.Events("share").size(), 2u);
}

}  // namespace
