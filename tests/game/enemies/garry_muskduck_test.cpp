/*
 * Runs Garry and Muskduck through their nights and checks their waits, their rooms and what they
 * do to the game. Garry is followed from his arrival in an attack room to the loss of the night,
 * and the call button is shown to pull him away and cancel the attack. Muskduck walks by the same
 * kind of step log but leaves the game running even at the door. The last case builds the
 * controller that owns the enemies and checks that its teardown detaches them from the button.
 * Some cases load only a host, others the whole night with closet, lose screen and game
 * controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/night_fixture.h"
#include "game/office/CallGarryButton.h"

namespace {

using nighttest::kFrame;
using nighttest::NightTest;

struct Step {
    double t;
    std::string from, to;
};

// The rooms from which Garry attacks. "3-A" counts as well as the door, so a wait for his arrival
// has to accept either.
bool InAttackRoom(std::string_view room) {
    return room == "OfficeRight" || room == "3-A";
}

class NightGarry : public NightTest {
  protected:
    void Watch() {
        moves_ = Garry::PositionChanged().Subscribe([this](std::string_view from, std::string_view to) {
            steps.push_back({Now(), std::string(from), std::string(to)});
        });
        attacks_ = Garry::Attack().Subscribe([this] { attacks.push_back(Now()); });
    }
    std::vector<Step> steps;
    std::vector<double> attacks;

  private:
    engine::Subscription moves_, attacks_;
};

// On regular nights the attack wait drops by 0.2 s and the move bounds by 1 s per difficulty step.
// At 4 that gives 9.7 s and 21 to 26 s, the figures the call button case relies on.
TEST_F(NightGarry, TimingsByModeAndDifficulty) {
    for (int d = 0; d <= 4; ++d) {
        Fresh();
        Parameters::SelectedDifficulty = Difficulty(d);
        const Garry garry(LoadHost());
        EXPECT_NEAR(garry.attackTime(), 10.5f - 0.2f * float(d), 1e-5f);
        EXPECT_FLOAT_EQ(garry.moveBounds().minMoveTime, 25.0f - float(d));
        EXPECT_FLOAT_EQ(garry.moveBounds().maxMoveTime, 30.0f - float(d));
    }
    for (int night = 1; night <= 7; ++night) {
        Fresh();
        Parameters::CurrentNight = night;
        const Garry garry(LoadHost());
        EXPECT_EQ(Garry::isGhost(), night >= 6) << night;
        EXPECT_EQ(Garry::BrokenPosition(), night >= 6 ? "4-C" : "") << night;
    }
    // The Custom Nightmare and, oddly, also the Endless Nightmare take the stored Custom value.
    engine::Settings::SetInt("CustomNightmare_Garry_Enabled", 1);
    struct Case {
        int night;
        float stored;
        bool store;
        float attack, min, max;
    };
    // On night 9 a stored v gives an attack wait of 10.5 - 0.1v and a move wait from 30 - 0.5v to
    // 35 - 0.5v. On night 8 only the attack wait follows v: storing 10 turns 10.5 s into 9.5 s
    // while the bounds stay at 28 to 33 s. The selected difficulty is ExtraHard throughout and
    // changes none of these values.
    for (Case c : {Case{9, 1, true, 10.4f, 29.5f, 34.5f}, Case{9, 10, true, 9.5f, 25, 30},
                   Case{9, 20, true, 8.5f, 20, 25}, Case{8, 0, false, 10.5f, 28, 33},
                   Case{8, 10, true, 9.5f, 28, 33}}) {
        Fresh();
        Parameters::CurrentNight = c.night;
        Parameters::SelectedDifficulty = Difficulty::ExtraHard;
        // Settings carry over from one case to the next, so the case without a value has to delete
        // the 20 stored just before it.
        if (c.store)
            engine::Settings::SetFloat("CustomNightmare_Garry_Difficulty", c.stored);
        else
            engine::Settings::DeleteKey("CustomNightmare_Garry_Difficulty");
        const Garry garry(LoadHost());
        EXPECT_NEAR(garry.attackTime(), c.attack, 1e-5f) << c.night << " " << c.stored;
        EXPECT_FLOAT_EQ(garry.moveBounds().minMoveTime, c.min);
        EXPECT_FLOAT_EQ(garry.moveBounds().maxMoveTime, c.max);
    }
}

// The player hides from the start and is still caught. The times are all counted from the arrival:
// loss at 10.1 s, attack event at 10.6 s, lose screen at 11.6 s and main menu at 12.6 s.
TEST_F(NightGarry, TheClosetDoesNotStopHim) {
    Parameters::CurrentNight = 2;
    auto night = LoadNight();
    night.closet->Hide();
    Watch();
    ASSERT_TRUE(RunUntil([] { return InAttackRoom(Garry::Position()); }, 3000));
    const double arrived = Now();
    ASSERT_TRUE(RunUntil([&] { return !night.game->isGameActive(); }, 20));
    EXPECT_NEAR(Now() - arrived, 10.1, 2 * kFrame) << "the loss comes at the end of his wait";
    EXPECT_TRUE(attacks.empty()) << "a hiding player sees him only half a second later";
    Seconds(0.5);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_NEAR(attacks[0] - arrived, 10.6, 2 * kFrame);
    ASSERT_TRUE(RunUntil([&] { return night.loseScreen->activeSelf(); }, 5));
    EXPECT_NEAR(Now() - arrived, 10.1 + 1.5, 2 * kFrame);
    ASSERT_TRUE(RunUntil([] { return SceneName() == "MainMenu"; }, 5));
    EXPECT_NEAR(Now() - arrived, 10.1 + 2.5, 2 * kFrame);
}

TEST_F(NightGarry, TheCallButtonSendsHimToTwoAAndCancelsTheAttack) {
    Parameters::CurrentNight = 2;
    Parameters::SelectedDifficulty = Difficulty::ExtraHard;
    const Garry garry(LoadHost());  // no clock here: the night does not end at 06:00
    Watch();
    ASSERT_TRUE(RunUntil([] { return InAttackRoom(Garry::Position()); }, 3000));
    const double arrived = Now();
    const std::size_t stepsBefore = steps.size();
    Seconds(3);
    // The event runs its handlers before Raise() returns, so the new position and the extra step
    // can be checked without letting time pass.
    CallGarryButton::OnCallGarry().Raise();
    EXPECT_EQ(Garry::Position(), "2-A");
    ASSERT_EQ(steps.size(), stepsBefore + 1);
    EXPECT_EQ(steps.back().to, "2-A");
    ASSERT_TRUE(RunUntil([&] { return steps.size() > stepsBefore + 1; }, 100));
    const double attack = 9.7;
    // The limits count from his arrival, not from the call, so the 3 s before the button do not
    // shift them. With ExtraHard they are 2 * 9.7 + 21 = 40.4 s and 2 * 9.7 + 26 = 45.4 s.
    EXPECT_GE(Now() - arrived, 2 * attack + 21 - 2 * kFrame) << "an attack wait and a move wait";
    EXPECT_LE(Now() - arrived, 2 * attack + 26 + 2 * kFrame);
    EXPECT_TRUE(attacks.empty());
}

// The first call moves him out of "1-A"; the second finds him already in "2-A" and must still
// raise the event, with the same room at both ends.
TEST_F(NightGarry, ACallWhileHeIsInTwoAIsStillAnnounced) {
    Garry garry(LoadHost());
    Watch();
    garry.CallJerry();
    garry.CallJerry();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].from, "2-A");
    EXPECT_EQ(steps[1].to, "2-A");
}

// He is switched on with no difficulty stored. He then neither walks by himself nor reacts to the
// button.
TEST_F(NightGarry, CustomNightmareAtZeroIgnoresTheCallButton) {
    Parameters::CurrentNight = 9;
    engine::Settings::SetInt("CustomNightmare_Garry_Enabled", 1);
    const Garry garry(LoadHost());
    Watch();
    CallGarryButton::OnCallGarry().Raise();
    Seconds(100);
    EXPECT_EQ(Garry::Position(), "1-A");
    EXPECT_TRUE(steps.empty());
}

class NightMuskduck : public NightTest {};

TEST_F(NightMuskduck, AppearsFromNightThreeAndWandersHarmlessly) {
    // His steps are the night's events: each night is watched from its start.
    std::vector<Step> steps;
    engine::Subscription sub;
    // Assigning to the one subscription drops the handler of the previous night before the next is
    // watched.
    const auto watch = [&] {
        sub = Muskduck::PositionChanged().Subscribe([&](std::string_view from, std::string_view to) {
            steps.push_back({Now(), std::string(from), std::string(to)});
        });
    };
    // Before night 3 he is in no room and takes no step. Each Muskduck is gone before the next
    // night is set up.
    for (int night : {1, 2}) {
        Fresh();
        Parameters::CurrentNight = night;
        const Muskduck muskduck(LoadHost());
        watch();
        EXPECT_EQ(Muskduck::Position(), "Unknown");
        Seconds(60);
    }
    EXPECT_TRUE(steps.empty());

    Fresh();
    Parameters::CurrentNight = 3;
    const Muskduck muskduck(LoadHost());
    watch();
    EXPECT_EQ(Muskduck::Position(), "2-B");
    Seconds(1200);
    // The longest wait is 20 s, so 1200 s hold about 60 steps at the least; 50 leaves some slack.
    ASSERT_GE(steps.size(), 50u);
    // No start time is subtracted: the clock begins again with the fresh night, although two
    // watched minutes went before.
    EXPECT_GE(steps[0].t, 15.0);
    EXPECT_LE(steps[0].t, 20.0 + 2 * kFrame);
    bool atTheDoor = false;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].t - steps[i - 1].t, 15.0 - 1e-6);
        EXPECT_LE(steps[i].t - steps[i - 1].t, 20.0 + 2 * kFrame);
        atTheDoor = atTheDoor || steps[i].to == "OfficeRight";
    }
    EXPECT_TRUE(atTheDoor);
}

TEST_F(NightMuskduck, StandingAtTheDoorEndsNothing) {
    engine::Settings::SetInt("CustomNightmare_Muskduck_Enabled", 1);
    Parameters::CurrentNight = 9;  // only Muskduck takes part
    auto night = LoadNight();
    ASSERT_TRUE(RunUntil([] { return Muskduck::Position() == "OfficeRight"; }, 340));
    // A stay lasts 20 s at most, so after 21 s he must have left. He cannot be back yet either, as
    // a return takes a second wait of at least 15 s.
    Seconds(21);
    EXPECT_TRUE(night.game->isGameActive());
    EXPECT_NE(Muskduck::Position(), "OfficeRight") << "he walks on";
}

TEST_F(NightMuskduck, CustomNightmareSwitch) {
    Parameters::CurrentNight = 9;
    {
        const Muskduck m(LoadHost());
        EXPECT_EQ(Muskduck::Position(), "Unknown");
    }
    engine::Settings::SetInt("CustomNightmare_Muskduck_Enabled", 1);
    Fresh();
    {
        const Muskduck m(LoadHost());
        EXPECT_EQ(Muskduck::Position(), "2-B");
    }
}

class NightRoster : public NightTest {};

// Night 1 is in force, so Muskduck is set up but stands in no room.
TEST_F(NightRoster, StartsEveryoneInTheirRoomsAndLetsGoOfTheDevicesAtTeardown) {
    auto& host = LoadHost();
    EnemiesController enemies(host, nullptr);
    EXPECT_EQ(Bert::Position(), "1-A");
    EXPECT_EQ(Garry::Position(), "1-A");
    EXPECT_EQ(Muskduck::Position(), "Unknown");
    int moves = 0;
    engine::Subscription sub = Garry::PositionChanged().Subscribe([&](auto, auto) { ++moves; });
    CallGarryButton::OnCallGarry().Raise();
    EXPECT_EQ(moves, 1);
    enemies.Teardown();
    // The counter is still subscribed to Garry's moves, so an unchanged count means that the
    // button no longer reaches him. The check for subscribers then rules out that anyone else
    // stayed attached.
    CallGarryButton::OnCallGarry().Raise();
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(CallGarryButton::OnCallGarry().HasSubscribers());
}

}  // namespace
