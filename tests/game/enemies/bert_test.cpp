/*
 * Checks how Bert is set up, how he walks from room to room and when he attacks. The set-up cases
 * write the night, difficulty and settings first, construct him, and read back his waits, ghost
 * flag and rooms. The walking cases record his announcements through Watch, let the night's clock
 * run and compare the log with the expected waits. His position and flags are read through static
 * calls, so they belong to no single object and can outlast one.
 */
#include "game/enemies/Bert.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/settings/Settings.h"
#include "game/night_fixture.h"
#include "game/office/Closet.h"

namespace {

using nighttest::NightTest;

// Opens Bert's protected placement to the tests.
struct BertProbe : Bert {
    using Bert::PlaceAt;
};

// One announced move and the time it came at. The event hands over string views, so the names are
// copied and the log can outlive the call.
struct Step {
    double t;
    std::string from, to;
};

class NightBert : public NightTest {
  protected:
    // Records every step Bert announces, with its time, and every attack.
    void Watch() {
        moves_ = Bert::PositionChanged().Subscribe([this](std::string_view from, std::string_view to) {
            EXPECT_EQ(Bert::Position(), to) << "subscribers see the new room";
            steps.push_back({Now(), std::string(from), std::string(to)});
        });
        attacks_ = Bert::Attack().Subscribe([this] { attacks.push_back(Now()); });
    }
    std::vector<Step> steps;
    std::vector<double> attacks;

  private:
    // Calling Watch again replaces both. They are declared after the vectors their handlers write
    // to, so they are destroyed first.
    engine::Subscription moves_, attacks_;
};

// Both waits shrink in a straight line with the difficulty: at 4 the attack wait is 5.5 - 0.4 =
// 5.1 s and the move wait 18 to 23 s. The second loop pins night 4 as the first with a ghost and a
// broken body.
TEST_F(NightBert, RegularTimingsFollowTheDifficultyAndTheNightMakesAGhost) {
    for (int d = 0; d <= 4; ++d) {
        Fresh();
        Parameters::SelectedDifficulty = Difficulty(d);
        Parameters::CurrentNight = 1;
        const Bert bert(LoadHost());
        EXPECT_FLOAT_EQ(bert.attackTime(), 5.5f - 0.1f * float(d));
        EXPECT_FLOAT_EQ(bert.moveBounds().minMoveTime, 22.0f - float(d));
        EXPECT_FLOAT_EQ(bert.moveBounds().maxMoveTime, 27.0f - float(d));
        EXPECT_EQ(Bert::Position(), "1-A");
    }
    for (int night = 1; night <= 7; ++night) {
        Fresh();
        Parameters::CurrentNight = night;
        const Bert bert(LoadHost());
        EXPECT_EQ(Bert::isGhost(), night >= 4) << night;
        EXPECT_EQ(Bert::BrokenPosition(), night >= 4 ? "2-B" : "") << night;
    }
}

TEST_F(NightBert, TheEndlessNightmareMakesAGhostWithoutABodyAndSpeedsHimUp) {
    Parameters::CurrentNight = 8;
    Parameters::SelectedDifficulty = Difficulty::Hard;
    const Bert bert(LoadHost());
    EXPECT_FLOAT_EQ(bert.attackTime(), 5.4f);
    EXPECT_TRUE(Bert::isGhost());
    EXPECT_EQ(Bert::BrokenPosition(), "");
    EXPECT_FLOAT_EQ(bert.moveBounds().minMoveTime, 28.0f);
    // The same object is asked again after time has passed: the bounds follow the running night
    // instead of being fixed at set-up. The minimum falls from 28 s to about 17 s in ten minutes,
    // and the maximum then lies 5 s above it.
    Seconds(10.05);
    EXPECT_NEAR(bert.moveBounds().minMoveTime, 26.59f, 0.01f);
    Seconds(590);
    EXPECT_NEAR(bert.moveBounds().minMoveTime, 17.06f, 0.01f);
    EXPECT_NEAR(bert.moveBounds().maxMoveTime, 22.06f, 0.01f);
    EXPECT_FLOAT_EQ(bert.attackTime(), 5.4f) << "the attack wait does not shrink";
}

// The stored value v gives an attack wait of 6 - 0.1v and a move wait from 28 - 0.5v to 33 - 0.5v.
// For v = 10 that is 5 s and 23 to 28 s. The case of 25 shows that the formula simply goes on
// above 20.
TEST_F(NightBert, CustomDifficultySetsTheTimings) {
    Parameters::CurrentNight = 9;
    engine::Settings::SetInt("CustomNightmare_Bert_Enabled", 1);
    struct Case {
        float stored;
        float attack, min, max;
    };
    for (Case c : {Case{1, 5.9f, 27.5f, 32.5f}, Case{10, 5.0f, 23, 28}, Case{20, 4.0f, 18, 23},
                   Case{25, 3.5f, 15.5f, 20.5f}}) {
        // The night number and the enabled switch written before the loop still hold after
        // Fresh(), so only the difficulty is stored anew.
        Fresh();
        engine::Settings::SetFloat("CustomNightmare_Bert_Difficulty", c.stored);
        const Bert bert(LoadHost());
        EXPECT_NEAR(bert.attackTime(), c.attack, 1e-5f) << c.stored;
        EXPECT_FLOAT_EQ(bert.moveBounds().minMoveTime, c.min) << c.stored;
        EXPECT_FLOAT_EQ(bert.moveBounds().maxMoveTime, c.max) << c.stored;
    }
}

TEST_F(NightBert, CustomNightmareDisabledOrAtZeroStandsStill) {
    // A regular night 4 leaves him a ghost with his body on "2-B".
    Parameters::CurrentNight = 4;
    { const Bert bert(LoadHost()); }
    Fresh();
    Parameters::CurrentNight = 9;
    {
        const Bert bert(LoadHost());
        Watch();
        EXPECT_EQ(Bert::Position(), "Unknown");
        EXPECT_TRUE(Bert::isGhost()) << "a disabled Bert keeps the last night's flags";
        EXPECT_EQ(Bert::BrokenPosition(), "2-B");
        Seconds(60);
    }
    Fresh();
    // He is switched on but no difficulty is stored. He gets his starting room, and unlike the
    // disabled set-up this one does overwrite the ghost flag and the broken position left from
    // night 4.
    engine::Settings::SetInt("CustomNightmare_Bert_Enabled", 1);
    {
        const Bert bert(LoadHost());
        Watch();
        EXPECT_EQ(Bert::Position(), "1-A");
        EXPECT_FALSE(Bert::isGhost());
        EXPECT_EQ(Bert::BrokenPosition(), "");
        Seconds(120);
        EXPECT_EQ(Bert::Position(), "1-A");
    }
    // Both watched stretches write to the same log, so this covers the disabled and the motionless
    // Bert together.
    EXPECT_TRUE(steps.empty());
}

// With nobody hiding, the first door he reaches ends his walk, so the gaps in the log are all
// plain move waits. The very first wait is shorter, 15 to 20 s instead of 22 to 27 s, and is
// checked apart.
TEST_F(NightBert, WalksAtTheDifficultysPaceAndAttacksAnUnhiddenPlayer) {
    Parameters::SelectedDifficulty = Difficulty::ExtraEasy;
    const double start = Now();
    const Bert bert(LoadHost());
    Watch();
    ASSERT_TRUE(RunUntil([&] { return !attacks.empty(); }, 2000)) << "nobody hides: he gets in";
    ASSERT_FALSE(steps.empty());
    EXPECT_GE(steps[0].t - start, 15.0);
    // A wait ends on a frame, not at an exact time, so upper limits allow two frames more while
    // lower limits allow only for rounding.
    EXPECT_LE(steps[0].t - start, 20.0 + 2 * nighttest::kFrame);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i].t - steps[i - 1].t;
        EXPECT_GE(gap, 22.0 - 1e-6) << i;
        EXPECT_LE(gap, 27.0 + 2 * nighttest::kFrame) << i;
        EXPECT_EQ(steps[i].from, steps[i - 1].to);
        EXPECT_NE(steps[i].from, steps[i].to);
    }
    // Night 1 opens only the left door, by way of "3-A".
    EXPECT_EQ(steps.back().from, "3-A");
    EXPECT_EQ(steps.back().to, "OfficeLeft");
    EXPECT_NEAR(attacks[0] - steps.back().t, 5.5, 2 * nighttest::kFrame);
    Seconds(120);
    EXPECT_EQ(attacks.size(), 1u) << "the routine ends after his attack";
    EXPECT_EQ(Bert::Position(), "OfficeLeft") << "and he stays at the door";
}

TEST_F(NightBert, HidingAtTheEndOfHisWaitSendsHimBackAtOnce) {
    Parameters::CurrentNight = 3;
    engine::Random::Seed(7);
    Load("Office", [](engine::Scene& s) {
        s.Create("Host").AddComponent<nighttest::Host>();
        s.Create("Closet").AddComponent<Closet>();
    });
    auto& scene = *engine::SceneManager::Current();
    auto& closet = *scene.Find("Closet")->GetComponent<Closet>();
    // The player hides whenever Bert comes to a door and comes out when he has gone.
    Watch();
    engine::Subscription player =
        Bert::PositionChanged().Subscribe([&](std::string_view, std::string_view to) {
            const bool atDoor = to == "OfficeLeft" || to == "OfficeRight";
            // Hide() toggles: the same call puts the player into the closet and takes him out. The
            // comparison makes sure it is called only when the state has to change.
            if (atDoor != Closet::IsHiden()) closet.Hide();
        });
    const Bert bert(*scene.Find("Host")->GetComponent<nighttest::Host>());
    Seconds(1500);
    EXPECT_TRUE(attacks.empty());
    int doorVisits = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // Only steps that leave a door matter here. The gap before such a step is the attack wait
        // of 5.3 s alone, and the step follows without a move wait on top.
        if (steps[i].from != "OfficeLeft" && steps[i].from != "OfficeRight") continue;
        ++doorVisits;
        EXPECT_NEAR(steps[i].t - steps[i - 1].t, 5.3, 2 * nighttest::kFrame) << "no move wait at the door";
        // The left door has a single neighbour, so the room is certain; from the right door he may
        // go to "3-B" or "2-A".
        if (steps[i].from == "OfficeLeft") {
            EXPECT_EQ(steps[i].to, "3-A");
        }
        if (i + 1 < steps.size() && steps[i].to != "OfficeLeft" && steps[i].to != "OfficeRight") {
            EXPECT_GE(steps[i + 1].t - steps[i].t, 20.0 - 1e-6) << "then a move wait";
        }
    }
    // Without enough visits the checks in the loop would pass without having tested anything.
    EXPECT_GE(doorVisits, 3);
}

TEST_F(NightBert, OnlyTheClosetAtTheEndOfTheWaitCounts) {
    engine::Random::Seed(3);
    Load("Office", [](engine::Scene& s) {
        s.Create("Host").AddComponent<nighttest::Host>();
        s.Create("Closet").AddComponent<Closet>();
    });
    auto& scene = *engine::SceneManager::Current();
    auto& closet = *scene.Find("Closet")->GetComponent<Closet>();
    Watch();
    const Bert bert(*scene.Find("Host")->GetComponent<nighttest::Host>());
    ASSERT_TRUE(RunUntil([] { return Bert::Position() == "OfficeLeft"; }, 2000));
    closet.Hide();
    Seconds(4.5);  // of a 5.3 s wait
    // The second call brings the player out 0.8 s before the wait ends. One more second carries
    // the clock past 5.3 s, and having hidden for most of the wait does not help.
    closet.Hide();
    Seconds(1);
    ASSERT_EQ(attacks.size(), 1u);
}

TEST_F(NightBert, EveryStepIsOneOfTheUsableEdgesWithEqualOdds) {
    Parameters::CurrentNight = 3;
    Bert bert(LoadHost());
    Watch();
    std::map<std::string, int> counts;
    constexpr int kDraws = 5000;
    for (int i = 0; i < kDraws; ++i) {
        // Puts him back before each draw without an announcement; otherwise the log would hold
        // more than one step per draw. No time passes in the loop, so his own routine adds no
        // steps.
        BertProbe::PlaceAt(Rooms::A_2);
        bert.Move();
        ++counts[std::string(Bert::Position())];
    }
    ASSERT_EQ(steps.size(), std::size_t(kDraws)) << "one announcement per step";
    EXPECT_EQ(steps[0].from, "2-A");
    ASSERT_EQ(counts.size(), 5u);
    // Five rooms share 5000 draws, 1000 each. The standard deviation is about 28, so a margin of
    // 120 is a little over four of them and still catches a skewed choice.
    for (auto& [room, n] : counts) EXPECT_NEAR(n, kDraws / 5, 120) << room;
}

}  // namespace
