/*
 * Checks how the night's clock counts and when it reports the time-out. Start builds a clock on a
 * loaded host and sends both callbacks into one log, where a tick appears as its number and the
 * time-out as -1, so count and order can be read from a single list. Night and difficulty are set
 * before Start, the time scale while the clock runs. The tests then let simulated seconds or
 * frames pass and compare the log or the clock's own count.
 */
#include "game/night/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "game/night_fixture.h"

namespace {

using nighttest::NightTest;

class NightClock : public NightTest {
  protected:
    // Starts a clock on a bare host that logs every tick and the time-out (as -1).
    Clock& Start() {
        clock_ = std::make_unique<Clock>(
            LoadHost(), [this](int m) { log.push_back(m); },
            [this] {
                log.push_back(-1);
                timeOutAt = Now();
            });
        // The reference holds until the next Start, which replaces the clock it points to.
        return *clock_;
    }
    std::vector<int> log;
    double timeOutAt = -1;

  private:
    std::unique_ptr<Clock> clock_;
};

TEST_F(NightClock, ANightIsThreeHundredSixtyTicksAtTheDifficultysPace) {
    struct Case {
        Difficulty difficulty;
        double length;
    };
    // A length is 360 ticks of the difficulty's pace: 324 s is 0.9 s a tick, 396 s is 1.1 s.
    for (Case c :
         {Case{Difficulty::ExtraEasy, 324}, Case{Difficulty::Easy, 342}, Case{Difficulty::Normal, 360},
          Case{Difficulty::Hard, 396}, Case{Difficulty::ExtraHard, 432}}) {
        Fresh();
        log.clear();
        Parameters::SelectedDifficulty = c.difficulty;
        Start();
        Seconds(c.length + 30);
        ASSERT_EQ(log.size(), 361u) << int(c.difficulty);
        for (int i = 0; i < 360; ++i) EXPECT_EQ(log[i], i + 1);
        EXPECT_EQ(log.back(), -1) << "the time-out follows the tick for 360, once";
        // Each tick may end up to one frame late, and the lateness is not carried over.
        EXPECT_GE(timeOutAt, c.length - 1e-3);
        EXPECT_LE(timeOutAt, c.length + 360 * nighttest::kFrame);
    }
}

TEST_F(NightClock, TheFirstTickComesAfterOneTickLength) {
    Parameters::SelectedDifficulty = Difficulty::Normal;
    const Clock& clock = Start();
    EXPECT_EQ(clock.seconds(), 0);
    Seconds(0.98);
    EXPECT_TRUE(log.empty());
    Seconds(0.04);
    EXPECT_EQ(log, std::vector<int>{1});
}

TEST_F(NightClock, TheEndlessNightmareCountsOnAndTheCustomNightmareEnds) {
    Parameters::CurrentNight = 8;
    Parameters::SelectedDifficulty = Difficulty::ExtraEasy;
    const Clock& endless = Start();
    // At 0.9 s a tick, 340 s hold about 377 ticks, well past the 360 that end other nights.
    Seconds(340);
    EXPECT_GT(endless.seconds(), 362);
    EXPECT_EQ(std::count(log.begin(), log.end(), -1), 0);

    Fresh();
    log.clear();
    Parameters::CurrentNight = 9;
    Start();
    Seconds(340);
    EXPECT_EQ(log.back(), -1);
}

TEST_F(NightClock, StandsStillWhilePaused) {
    const Clock& clock = Start();
    Seconds(10.02);
    const int before = clock.seconds();
    engine::Time::setTimeScale(0);
    Seconds(100);
    EXPECT_EQ(clock.seconds(), before);
    engine::Time::setTimeScale(1);
    Seconds(2);
    EXPECT_EQ(clock.seconds(), before + 2);
}

TEST_F(NightClock, AnUnknownDifficultyTicksEveryFrame) {
    // Neither value has a pace, so tickLength tests false and ten frames give ten ticks.
    for (int value : {5, -1}) {
        Fresh();
        Parameters::SelectedDifficulty = Difficulty(value);
        const Clock& clock = Start();
        EXPECT_FALSE(clock.tickLength());
        Frames(10);
        EXPECT_EQ(clock.seconds(), 10) << value;
    }
}

}  // namespace
