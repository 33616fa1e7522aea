/*
 * Plays nights in simulated time and checks how they start, tell the time and end in a win, a loss
 * or a result screen. The tests set night number, difficulty and stored enemies first, load the
 * scene, then steer it through the closet, the camera panel or a direct call of Lose. They run on
 * until the game is no longer active or the next scene is there, and read the outcome from the
 * screens, the saved progress and a trace of events. Later fixtures reuse the same helpers for the
 * texts and for the videos that follow a won story night.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Routine.h"
#include "engine/settings/Settings.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/night/GameController.h"
#include "game/night_fixture.h"
#include "game/office/CallGarryButton.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {

using nighttest::kFrame;
using nighttest::NightTest;

class NightController : public NightTest {
  protected:
    // The player stays in the closet and calls Garry back the moment he reaches an attack room.
    static engine::Subscription KeepEveryoneOut(Night& night) {
        // Hide switches the player in or out, so a second call after this helper lets the player
        // out again, as the endless result test does. Callers hold the returned subscription in a
        // local until the night is over.
        night.closet->Hide();
        return Garry::PositionChanged.Subscribe([](std::string_view, std::string_view to) {
            if (to == "OfficeRight" || to == "3-A") CallGarryButton::OnCallGarry.Raise();
        });
    }
    // The keys are built from the enemy's name: Bert gives CustomNightmare_Bert_Enabled, stored as
    // 1 or 0, and CustomNightmare_Bert_Difficulty. Call it after Fresh and before LoadNight, so
    // that the roster finds the values.
    static void StoreEnemy(const std::string& name, bool enabled, float difficulty) {
        engine::Settings::SetInt("CustomNightmare_" + name + "_Enabled", enabled ? 1 : 0);
        engine::Settings::SetFloat("CustomNightmare_" + name + "_Difficulty", difficulty);
    }
};

TEST_F(NightController, CreationStartsTheNight) {
    auto night = LoadNight();
    EXPECT_EQ(GameController::instance, night.game);
    EXPECT_TRUE(night.game->isGameActive());
    EXPECT_EQ(night.game->clock().seconds(), 0);
    EXPECT_EQ(Bert::Position(), "1-A");
    engine::SceneManager::UnloadCurrent();
    // Teardown must clear the static instance, or later code would reach a controller that went
    // with its scene.
    EXPECT_EQ(GameController::instance, nullptr);
    EXPECT_FALSE(CallGarryButton::OnCallGarry.HasSubscribers()) << "the roster was torn down";
}

TEST_F(NightController, TimeText) {
    struct Case {
        int minutes;
        const char* text;
    };
    // Hours are whole sixties and do not wrap: 359 is 5 * 60 + 59, and 6000 gives hour 100. The
    // suffix stays AM even at 720.
    for (Case c : {Case{1, "00:01 AM"}, Case{59, "00:59 AM"}, Case{60, "01:00 AM"}, Case{359, "05:59 AM"},
                   Case{360, "06:00 AM"}, Case{720, "12:00 AM"}, Case{6000, "100:00 AM"}})
        EXPECT_EQ(FormatNightTime(c.minutes), c.text);
}

TEST_F(NightController, NobodyPlaysOnNightOneAndBertGetsInFromTheLeft) {
    // The fixed seed makes Bert's walk repeatable; another one could change the side he comes from
    // or the time of his attack.
    engine::Random::Seed(2);
    auto night = LoadNight();
    std::string from;
    bool nightOnAtTheAttack = false;
    // The handler writes to locals by reference; sub is declared after them and so is destroyed
    // first.
    engine::Subscription sub = Bert::Attack.Subscribe([&] {
        from = std::string(Bert::Position());
        nightOnAtTheAttack = night.game->isGameActive();
    });
    ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 370));
    EXPECT_EQ(from, "OfficeLeft");
    EXPECT_TRUE(nightOnAtTheAttack) << "his attack is announced first, and the loss follows from it";
    const double lost = Now();
    EXPECT_LT(night.game->clock().seconds(), 360);
    ASSERT_TRUE(RunUntil([&] { return night.loseScreen->activeSelf(); }, 3));
    // Both waits count from the loss: the lose screen after 1 s, the menu after 2 s, with two
    // frames of slack.
    EXPECT_NEAR(Now() - lost, 1.0, 2 * kFrame);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
    EXPECT_NEAR(Now() - lost, 2.0, 2 * kFrame);
    EXPECT_EQ(Parameters::MaxCompletedNight(), 0) << "a loss saves nothing";
}

TEST_F(NightController, SixAMWinsTheNightAndSavesIt) {
    Parameters::CurrentNight = 2;
    auto night = LoadNight();
    auto keep = KeepEveryoneOut(night);
    night.cameras->gameObject().SetActive(true);
    // 360 ticks of 1 s take at least 360 s; the other 40 s leave room for ticks that end a frame
    // late.
    ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 400));
    EXPECT_EQ(night.game->clock().seconds(), 360);
    EXPECT_TRUE(night.winScreen->activeSelf());
    EXPECT_FALSE(night.cameras->gameObject().activeSelf()) << "the camera panel closes";
    EXPECT_EQ(Parameters::MaxCompletedNight(), 2);
    // The night's routines (the enemies' walks, their speed-ups) end at the win; only the win
    // sequence runs on. The enemies wait 20 s and more between steps, longer than the win screen.
    EXPECT_EQ(engine::Routines::Count(), 1u) << "the night's routines stopped at the win";
    const double won = Now();
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
    EXPECT_NEAR(Now() - won, 2.0, 2 * kFrame);
}

TEST_F(NightController, ACustomNightmareWithNobodyInItIsWon) {
    Parameters::CurrentNight = 9;
    Parameters::SelectedDifficulty = Difficulty::ExtraHard;
    engine::Settings::SetInt("MaxCompletedNight", 7);
    nighttest::TraceLog trace;
    auto night = LoadNight();
    EXPECT_EQ(Bert::Position(), "Unknown");
    EXPECT_EQ(Garry::Position(), "Unknown");
    // ExtraHard ticks take 1.2 s, so the night lasts 432 s plus the frame lateness, which has to
    // fit within 440.
    ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 440));
    EXPECT_TRUE(night.winScreen->activeSelf());
    EXPECT_EQ(Parameters::MaxCompletedNight(), 9);
    EXPECT_FALSE(CustomNightmareRoster::IsHardModeComplete());
    const auto wins = trace.Analytics("Win");
    ASSERT_EQ(wins.size(), 1u);
    // Here time is the hour reached, 360 / 60 = 6; the Attack event of the last-minute test
    // carries the minute within the hour instead.
    EXPECT_EQ(wins[0].dump(), R"({"night":9,"difficult":"ExtraHard","time":6})");
    ASSERT_EQ(trace.Events("win").size(), 1u);
    EXPECT_EQ(trace.Events("win")[0]["night"], 9);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
}

TEST_F(NightController, WinningTheHardestCustomNightmareOpensTheHardMode) {
    // Hard runs first and must leave the mode closed, so the true expected for ExtraHard cannot be
    // left over from an earlier round.
    for (Difficulty difficulty : {Difficulty::Hard, Difficulty::ExtraHard}) {
        Fresh();
        Parameters::CurrentNight = 9;
        Parameters::SelectedDifficulty = difficulty;
        for (const char* name : {"Bert", "Ronald", "Polly", "Garry"}) StoreEnemy(name, true, 20);
        auto night = LoadNight();
        auto keep = KeepEveryoneOut(night);
        ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 440));
        ASSERT_TRUE(night.winScreen->activeSelf());
        EXPECT_EQ(CustomNightmareRoster::IsHardModeComplete(), difficulty == Difficulty::ExtraHard);
    }
}

TEST_F(NightController, AnAttackAtTheLastMinuteStillLoses) {
    nighttest::TraceLog trace;
    auto night = LoadNight();
    night.closet->Hide();
    ASSERT_TRUE(RunUntil([&] { return night.game->clock().seconds() == 359; }, 400));
    // True tells that the player was caught hiding, not that the attack counted: an accepted
    // attack on a player in the open returns false, and so does a refused one.
    EXPECT_TRUE(night.game->Lose("Garry")) << "caught hiding";
    // He tears the closet open around the player.
    const auto sounds = trace.Events("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["clip"], "closet_force_open");
    EXPECT_TRUE(night.closet->GetComponent<engine::Animator>()->GetTrigger("ForceOpen"));
    EXPECT_TRUE(Closet::IsHiden()) << "and the player is still inside";
    const auto attacks = trace.Analytics("Attack");
    ASSERT_EQ(attacks.size(), 1u);
    // 359 ticks are 5 hours and 59 minutes, and the event carries the 59.
    EXPECT_EQ(attacks[0].dump(),
              R"({"enemy":"Garry","night":1,"time":59,"difficult":"Normal","Closet Closed":true})");
    // The 1.2 s pass tick 360, where the win would otherwise come. With the 0.4 s further down
    // they also pass the 1.5 s that a loss takes to show its screen when the player was hiding.
    Seconds(1.2);
    EXPECT_EQ(night.game->clock().seconds(), 360) << "a loss does not stop the clock";
    EXPECT_FALSE(night.winScreen->activeSelf());
    Seconds(0.4);
    EXPECT_TRUE(night.loseScreen->activeSelf());
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 2));
    EXPECT_EQ(Parameters::MaxCompletedNight(), 0);
}

TEST_F(NightController, ASecondAttackIsRefusedAndStopsTheNightButNotTheLoss) {
    auto night = LoadNight();
    Seconds(30);
    night.cameras->gameObject().SetActive(true);
    EXPECT_FALSE(night.game->Lose("Bert"));
    EXPECT_FALSE(night.cameras->gameObject().activeSelf());
    const double lost = Now();
    Seconds(0.5);
    night.cameras->gameObject().SetActive(true);
    night.closet->Hide();
    // The trace starts after the first attack, so the single lose event it holds is the refused
    // one.
    nighttest::TraceLog trace;
    EXPECT_FALSE(night.game->Lose("Garry")) << "refused, whatever the closet";
    EXPECT_TRUE(trace.Analytics("Attack").empty()) << "a refused attack sends nothing";
    const auto refused = trace.Events("lose");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["enemy"], "Garry");
    EXPECT_EQ(refused[0]["accepted"], false);
    EXPECT_EQ(refused[0]["hidden"], true) << "the trace tells where the player was";
    EXPECT_FALSE(night.cameras->gameObject().activeSelf()) << "the panel closes even for a refused attack";
    // Read right after the refusal. About 1.4 s pass before it is compared, longer than a Normal
    // tick, so a clock still running would show.
    const int minutes = night.game->clock().seconds();
    const std::string garryWas(Garry::Position());
    ASSERT_TRUE(RunUntil([&] { return night.loseScreen->activeSelf(); }, 2));
    EXPECT_NEAR(Now() - lost, 1.0, 2 * kFrame);
    // This ends about 1.9 s after the loss, just before the menu replaces the scene that holds the
    // clock.
    Seconds(0.9);
    EXPECT_EQ(night.game->clock().seconds(), minutes) << "the clock stopped";
    EXPECT_EQ(Garry::Position(), garryWas);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 1));
    EXPECT_NEAR(Now() - lost, 2.0, 2 * kFrame);
}

TEST_F(NightController, AnAttackDuringTheWinScreenIsRefused) {
    auto night = LoadNight();
    auto keep = KeepEveryoneOut(night);
    ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 400));
    const double won = Now();
    Seconds(1);
    EXPECT_FALSE(night.game->Lose("Polly"));
    EXPECT_FALSE(night.loseScreen->activeSelf());
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 2));
    EXPECT_NEAR(Now() - won, 2.0, 2 * kFrame);
}

TEST_F(NightController, TheEndlessNightmareEndsOnItsResultScreen) {
    for (bool hidden : {false, true}) {
        Fresh();
        Parameters::CurrentNight = 8;
        auto night = LoadNight();
        Seconds(20);
        if (hidden) night.closet->Hide();
        EXPECT_EQ(night.game->Lose("Garry"), hidden);
        const double lost = Now();
        ASSERT_TRUE(RunUntil([&] { return night.resultScreen->activeSelf(); }, 3));
        // The extra half second is for a player caught hiding, when the closet is torn open before
        // the screen comes.
        EXPECT_NEAR(Now() - lost, hidden ? 1.5 : 1.0, 2 * kFrame);
        Seconds(30);
        EXPECT_EQ(SceneName(), "Game") << "the scene stays";
        EXPECT_FALSE(night.loseScreen->activeSelf());
    }
}

}  // namespace

namespace {

class NightControllerTexts : public NightController {};

TEST_F(NightControllerTexts, TheTimeTextFollowsTheClockFromTheFirstTick) {
    nighttest::TraceLog trace;
    auto night = LoadNight();
    Seconds(0.5);
    EXPECT_EQ(night.timeText->text(), "--:--") << "nothing is written before the first tick";
    Seconds(0.55);
    EXPECT_EQ(night.timeText->text(), "00:01 AM");
    Seconds(60);
    EXPECT_EQ(night.timeText->text(), "01:01 AM");
    // 61 ticks and 61 writes: the text is set once a tick and at no other time, not even for the
    // placeholder.
    EXPECT_EQ(trace.Events("text").size(), 61u);
}

TEST_F(NightControllerTexts, TheEndlessResultScreenShowsTheTimeAndTheDifficulty) {
    Parameters::CurrentNight = 8;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    auto night = LoadNight();
    auto keep = KeepEveryoneOut(night);
    Seconds(70);           // 63 ticks of 1.1 s
    night.closet->Hide();  // out of the closet
    night.game->Lose("Bert");
    // Tick 64 falls at about 70.4 s, within this wait after the loss at 70 s. The result is taken
    // when the screen opens, so it shows 64 ticks, 1 * 60 + 4, and not the 63 reached at the
    // attack.
    Seconds(1.05);
    ASSERT_TRUE(night.resultScreen->activeSelf());
    EXPECT_EQ(night.minutesText->text(), "01");
    EXPECT_EQ(night.secondsText->text(), "04");
    EXPECT_EQ(night.resultText->text(), "You lasted 01:04 in the Endless Nightmare on Hard.");
    Seconds(30);
    EXPECT_EQ(night.minutesText->text(), "01") << "the result keeps the time of the loss";
}

class NightVideos : public NightController {
  protected:
    // The clips the video player started.
    static std::vector<std::string> Played(const nighttest::TraceLog& trace) {
        std::vector<std::string> clips;
        // Video events with another state are passed over, so a clip is listed once per start, in
        // the order of the starts.
        for (auto& e : trace.Events("video"))
            if (e["state"] == "play") clips.push_back(e["clip"]);
        return clips;
    }
};

TEST_F(NightVideos, AWonStoryNightPlaysItsVideoAndThenTheMenu) {
    struct Case {
        int night;
        const char* clip;
    };
    for (Case c : {Case{3, "Cutscenes/bert"}, Case{4, "Cutscenes/ronald"}, Case{5, "Cutscenes/garry"},
                   Case{6, "Cutscenes/polly"}, Case{7, "Cutscenes/final"}}) {
        Fresh();
        Parameters::CurrentNight = c.night;
        nighttest::TraceLog trace;
        auto night = LoadNight();
        auto keep = KeepEveryoneOut(night);
        ASSERT_TRUE(RunUntil([] { return SceneName() == "VideoScene"; }, 400)) << c.night;
        ASSERT_EQ(Played(trace).size(), 0u) << "it starts at the scene's first frame";
        Frames(1);
        ASSERT_EQ(Played(trace), std::vector<std::string>{c.clip});
        ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 3));
        EXPECT_EQ(trace.Events("video_end").size(), 1u);
        EXPECT_EQ(Parameters::MaxCompletedNight(), c.night);
    }
}

TEST_F(NightVideos, WithoutAClipTheVideoSceneStays) {
    VideoController::clip = nullptr;
    bool ended = false;
    VideoController::onEnd = [&] { ended = true; };
    engine::SceneManager::LoadNow("VideoScene");
    Seconds(30);
    EXPECT_EQ(SceneName(), "VideoScene");
    EXPECT_FALSE(ended);
}

TEST_F(NightVideos, AContinuationMayChainASecondClip) {
    nighttest::TraceLog trace;
    VideoController::clip = Clip("Cutscenes/first", 2);
    VideoController::onEnd = [] {
        // This continuation replaces onEnd while it is itself running. That works because the
        // function was taken out of onEnd first; otherwise the assignment would destroy the
        // function being run.
        VideoController::clip = Clip("Cutscenes/second", 1);
        VideoController::onEnd = [] { engine::SceneManager::LoadScene("MainMenu"); };
        engine::SceneManager::LoadScene("VideoScene");
    };
    engine::SceneManager::LoadNow("VideoScene");
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 10));
    const auto videos = Played(trace);
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[1], "Cutscenes/second");
    // Clips of 2 s and 1 s make 3 s; four frames of slack cover the scene changes around them.
    EXPECT_NEAR(Now(), 3.0, 4 * kFrame);
    EXPECT_FALSE(VideoController::onEnd) << "each continuation is taken out before it runs";
}

}  // namespace
