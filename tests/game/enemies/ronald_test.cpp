/*
 * Checks Ronald's set-up, his random walk and his answer to the alarm. Left alone he keeps to the
 * camera rooms and never attacks; a ring sends him to one of the doors and starts the attack wait,
 * and switching off sends him to the room behind that door and starts his walk afresh. The alarm's
 * two events are raised directly here, and his own events feed the step and attack logs. The alarm
 * events outlast him, so Teardown is what stops them from reaching him.
 */
#include "game/enemies/Ronald.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/night_fixture.h"
#include "game/office/AlarmController.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {

using nighttest::NightTest;

struct Step {
    double t;
    std::string from, to;
};

class NightRonald : public NightTest {
  protected:
    void Watch() {
        moves_ = Ronald::PositionChanged.Subscribe([this](std::string_view from, std::string_view to) {
            steps.push_back({Now(), std::string(from), std::string(to)});
        });
        attacks_ = Ronald::Attack.Subscribe([this] { attacks.push_back(Now()); });
    }
    // Rings and switches off as the alarm does, without the alarm's scene.
    static void Ring() { AlarmController::OnAlarmTurnOn.Raise(); }
    static void SwitchOff() { AlarmController::OnAlarmTurnOff.Raise(); }
    // Walks until Ronald stands in `room` (his walk is random); false if he never does.
    bool WalkTo(std::string_view room) {
        return RunUntil([&] { return Ronald::Position() == room; }, 3000);
    }

    std::vector<Step> steps;
    std::vector<double> attacks;

  private:
    engine::Subscription moves_, attacks_;
};

TEST_F(NightRonald, SetUpsGiveTheAttackWaitTheGhostAndTheStartingRoom) {
    struct Case {
        int night;
        Difficulty d;
        float attack;
        bool ghost;
    };
    // On regular nights the wait is 6.0 s less 0.2 s per difficulty step, so ExtraHard gives 5.2
    // s. Night 8 starts higher, at 7.0 s, and still has 5.8 s on ExtraHard. He is a ghost from
    // night 5.
    for (const Case& c :
         {Case{1, Difficulty::ExtraEasy, 6.0f, false}, Case{3, Difficulty::Normal, 5.6f, false},
          Case{4, Difficulty::ExtraHard, 5.2f, false}, Case{5, Difficulty::Easy, 5.8f, true},
          Case{7, Difficulty::Hard, 5.4f, true}, Case{8, Difficulty::ExtraEasy, 7.0f, true},
          Case{8, Difficulty::ExtraHard, 5.8f, true}}) {
        Fresh();
        Parameters::CurrentNight = c.night;
        Parameters::SelectedDifficulty = c.d;
        Ronald ronald(LoadHost());
        EXPECT_FLOAT_EQ(ronald.attackTime(), c.attack) << c.night;
        EXPECT_EQ(Ronald::Position(), "1-A");
        EXPECT_EQ(Ronald::isGhost(), c.ghost) << c.night;
        // The Endless Nightmare's ghost has no broken body anywhere.
        EXPECT_EQ(Ronald::BrokenPosition(), c.ghost && c.night < 8 ? "2-A" : "") << c.night;
        ronald.Teardown();
    }
}

TEST_F(NightRonald, WalksOnlyTheCameraRoomsEveryFifteenToThirtySeconds) {
    Parameters::CurrentNight = 7;
    Ronald ronald(LoadHost());
    Watch();
    Seconds(1200);
    // The longest wait of 30 s makes 40 steps in 1200 s, so a bound of 30 leaves room and still
    // ensures that there is something to check.
    ASSERT_GT(steps.size(), 30u);
    // The clock starts at 0, which puts the first step under the same limits as the later ones.
    double last = 0;
    for (const Step& s : steps) {
        EXPECT_GE(s.t - last, 15.0 - 0.02);
        EXPECT_LE(s.t - last, 30.0 + 0.02);
        last = s.t;
        EXPECT_NE(s.to, "OfficeLeft");
        EXPECT_NE(s.to, "OfficeRight");
        EXPECT_NE(s.to, "1-B");
    }
    EXPECT_TRUE(attacks.empty());
    ronald.Teardown();
}

// Each round goes through ring, door, switch-off and one ordinary step. The next ring then finds
// him wherever that step took him.
TEST_F(NightRonald, TheAlarmSendsHimToADoorAndSwitchingItOffToTheRoomBehindIt) {
    Parameters::CurrentNight = 3;
    Ronald ronald(LoadHost());
    ASSERT_TRUE(WalkTo("4-A"));
    Watch();
    int left = 0, right = 0;
    for (int round = 0; round < 40; ++round) {
        // Keeps the counts per round: the ring is step 1, the switch-off step 2 and the first step
        // of the new walk step 3.
        steps.clear();
        Ring();
        ASSERT_EQ(steps.size(), 1u);
        const std::string door = steps[0].to;
        ASSERT_TRUE(door == "OfficeLeft" || door == "OfficeRight") << door;
        EXPECT_EQ(Ronald::Position(), door);
        (door == "OfficeLeft" ? left : right)++;
        // Shorter than the attack wait of 5.6 s on this night, so the switch-off comes in time.
        Seconds(2);
        SwitchOff();
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[1].from, door);
        EXPECT_EQ(steps[1].to, door == "OfficeLeft" ? "3-A" : "3-B");
        // A fresh walk: the next step comes 15 to 30 s after the switch-off, no attack before it.
        const double off = Now();
        // Just over the longest walking wait of 30 s. It also covers the rest of the cancelled
        // attack wait, so an attack left running would show up in the log.
        ASSERT_TRUE(RunUntil([&] { return steps.size() == 3; }, 31));
        EXPECT_GE(steps[2].t - off, 15.0 - 0.02);
        EXPECT_LE(steps[2].t - off, 30.0 + 0.02);
    }
    // An even choice would give 20 of the 40 rounds to each door. More than 8 is a loose limit
    // that still fails if he favours one door strongly.
    EXPECT_GT(left, 8);
    EXPECT_GT(right, 8);
    EXPECT_TRUE(attacks.empty());
    ronald.Teardown();
}

TEST_F(NightRonald, AnIgnoredAlarmEndsTheNightAfterTheAttackWaitEvenInTheCloset) {
    Parameters::CurrentNight = 3;
    auto night = LoadNight();
    // The reference points into the night's own controller, so this is the Ronald who can lose the
    // game for the player.
    Ronald& ronald = night.game->enemiesController().Ronald();
    Watch();
    Seconds(1);
    Ring();
    const double rang = Now();
    const std::string door(Ronald::Position());
    // The player hides well before the wait of 5.6 s ends, and the loss still comes on time.
    night.closet->Hide();
    ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 10));
    EXPECT_NEAR(Now() - rang, ronald.attackTime(), 0.05);
    EXPECT_EQ(Ronald::Position(), door) << "he attacks from the door he was sent to";
    // Caught hiding: the jumpscare comes half a second after the loss.
    EXPECT_TRUE(attacks.empty());
    Seconds(0.55);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_NEAR(attacks[0] - rang, ronald.attackTime() + 0.5, 0.05);
}

// The wait is 5.6 s here, so after 7 s the attack is over. The switch-off must still move him away
// from the door.
TEST_F(NightRonald, SwitchingOffAfterALostNightStillMovesHimAndARingAfterTeardownDoesNot) {
    Parameters::CurrentNight = 4;
    {
        Ronald ronald(LoadHost());
        Ring();
        Seconds(7);  // no night controller: nothing to lose, the attack is raised at once
        SwitchOff();
        EXPECT_TRUE(Ronald::Position() == "3-A" || Ronald::Position() == "3-B");
        ronald.Teardown();
    }
    // He no longer exists, but his position is static and can be read before and after the ring.
    const std::string before(Ronald::Position());
    Ring();
    EXPECT_EQ(Ronald::Position(), before);
}

TEST_F(NightRonald, CustomNightmareLeavesHimOutOrStandingStill) {
    Parameters::CurrentNight = 9;
    const std::string enabled = CustomNightmareRoster::EnabledKey("Ronald");
    const std::string difficulty = CustomNightmareRoster::DifficultyKey("Ronald");

    engine::Settings::SetInt(enabled, 0);
    {
        Ronald ronald(LoadHost());
        EXPECT_EQ(Ronald::Position(), "Unknown");
        Ring();
        EXPECT_EQ(Ronald::Position(), "Unknown") << "a disabled Ronald does not hear the alarm";
        ronald.Teardown();
    }
    engine::Settings::SetInt(enabled, 1);
    // Switched on at difficulty 0 he has a room, yet neither the ring nor two minutes of waiting
    // move him.
    engine::Settings::SetFloat(difficulty, 0);
    {
        Fresh();
        Ronald ronald(LoadHost());
        Ring();
        Seconds(120);
        EXPECT_EQ(Ronald::Position(), "1-A");
        ronald.Teardown();
    }
    engine::Settings::SetFloat(difficulty, 10);
    {
        Fresh();
        Ronald ronald(LoadHost());
        // The stored difficulty of 10 decides the wait here, giving 6.0 s.
        EXPECT_FLOAT_EQ(ronald.attackTime(), 6.0f);
        ronald.Teardown();
    }
}

}  // namespace
