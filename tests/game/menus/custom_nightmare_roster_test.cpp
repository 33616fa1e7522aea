/*
 * Checks how CustomNightmareRoster reads its stored choices and when it opens the hard mode.
 * Values go in through engine::Settings and come back through the roster's getters, so the stored
 * keys are the state the tests share with it. The hard mode also depends on
 * Parameters::SelectedDifficulty, which has to be set before CheckHardMode runs. Its result is
 * stored as well and outlasts later changes to the enemies.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/settings/Settings.h"
#include "game/night_fixture.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {

using CN = CustomNightmareRoster;

class MenusCustomNightmareRoster : public nighttest::NightTest {
  protected:
    // Static so that the captureless lambdas in the hard mode table can call it without a fixture
    // object.
    static void Enemy(const std::string& name, bool enabled, float difficulty, bool ghost = false) {
        engine::Settings::SetInt(CN::EnabledKey(name), enabled ? 1 : 0);
        engine::Settings::SetInt(CN::GhostKey(name), ghost ? 1 : 0);
        engine::Settings::SetFloat(CN::DifficultyKey(name), difficulty);
    }
    static void AllAtTwenty() {
        for (const char* name : {"Bert", "Ronald", "Polly", "Garry"}) Enemy(name, true, 20, true);
    }
};

TEST_F(MenusCustomNightmareRoster, NothingStoredMeansOffAndZero) {
    EXPECT_FALSE(CN::IsBertEnabled() || CN::IsRonaldEnabled() || CN::IsPollyEnabled() ||
                 CN::IsGarryEnabled());
    EXPECT_FALSE(CN::IsBertGhost() || CN::IsRonaldGhost() || CN::IsPollyGhost() || CN::IsGarryGhost());
    EXPECT_EQ(CN::BertDifficulty() + CN::RonaldDifficulty() + CN::PollyDifficulty() + CN::GarryDifficulty(),
              0);
    EXPECT_FALSE(CN::IsMuskduckEnabled());
    EXPECT_FALSE(CN::IsHardModeComplete());
    // The key is spelled out because Enemy builds its keys with the same functions and would not
    // notice a renamed one.
    EXPECT_EQ(CN::DifficultyKey("Garry"), "CustomNightmare_Garry_Difficulty");
}

TEST_F(MenusCustomNightmareRoster, OnlyAStoredOneCountsAsOn) {
    for (int stored : {0, 2, -1}) {
        engine::Settings::SetInt("CustomNightmare_Polly_Enabled", stored);
        engine::Settings::SetInt("CustomNightmare_Polly_Ghost", stored);
        EXPECT_FALSE(CN::IsPollyEnabled()) << stored;
        EXPECT_FALSE(CN::IsPollyGhost()) << stored;
    }
    engine::Settings::SetInt("CustomNightmare_Polly_Enabled", 1);
    EXPECT_TRUE(CN::IsPollyEnabled());
    CN::SetIsMuskduckEnabled(true);
    EXPECT_EQ(engine::Settings::GetInt("CustomNightmare_Muskduck_Enabled"), 1);
    CN::SetIsMuskduckEnabled(false);
    EXPECT_EQ(engine::Settings::GetInt("CustomNightmare_Muskduck_Enabled"), 0);
}

TEST_F(MenusCustomNightmareRoster, DifficultiesRoundHalvesToEven) {
    struct Case {
        float stored;
        int expected;
    };
    constexpr float kHuge = 1e30f;
    // A half goes to its even neighbour: 20.5 gives 20 but 21.5 gives 22, and -2.5 gives -2.
    // Values beyond the range of int, such as 1e30, stop at its limits.
    for (Case c :
         {Case{20.5f, 20}, Case{21.5f, 22}, Case{19.6f, 20}, Case{0.4f, 0}, Case{-2.5f, -2},
          Case{kHuge, std::numeric_limits<int>::max()}, Case{-kHuge, std::numeric_limits<int>::min()}}) {
        engine::Settings::SetFloat("CustomNightmare_Ronald_Difficulty", c.stored);
        EXPECT_EQ(CN::RonaldDifficulty(), c.expected) << c.stored;
    }
}

TEST_F(MenusCustomNightmareRoster, HardModeNeedsAllFourAtTwentyOnExtraHard) {
    struct Case {
        const char* what;
        Difficulty difficulty;
        void (*change)();
        bool unlocks;
    };
    const Case cases[] = {
        {"all four at 20 on ExtraHard", Difficulty::ExtraHard, [] {}, true},
        {"on Hard", Difficulty::Hard, [] {}, false},
        {"Garry disabled", Difficulty::ExtraHard, [] { Enemy("Garry", false, 20); }, false},
        {"Polly at 19", Difficulty::ExtraHard, [] { Enemy("Polly", true, 19); }, false},
        {"Bert at 20.4 reads 20", Difficulty::ExtraHard, [] { Enemy("Bert", true, 20.4f); }, true},
        {"no ghosts, no Muskduck", Difficulty::ExtraHard,
         [] {
             for (const char* name : {"Bert", "Ronald", "Polly", "Garry"}) Enemy(name, true, 20, false);
         },
         true},
    };
    for (const Case& c : cases) {
        // The flag stays set once earned, so the first case would otherwise make the "on Hard"
        // case read true.
        engine::Settings::DeleteKey("CustomNightmare_IsHardModeComplete");
        AllAtTwenty();
        CN::SetIsMuskduckEnabled(true);
        // Runs after AllAtTwenty so that its one change is what differs from a roster that
        // unlocks.
        c.change();
        Parameters::SelectedDifficulty = c.difficulty;
        CN::CheckHardMode();
        EXPECT_EQ(CN::IsHardModeComplete(), c.unlocks) << c.what;
    }
    // Once open it stays open.
    AllAtTwenty();
    Parameters::SelectedDifficulty = Difficulty::ExtraHard;
    CN::CheckHardMode();
    // The roster no longer qualifies, and a second check must not take the flag back.
    Enemy("Garry", false, 3);
    CN::CheckHardMode();
    EXPECT_TRUE(CN::IsHardModeComplete());
}

}  // namespace
