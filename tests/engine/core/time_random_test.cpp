#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "core_fixture.h"
#include "engine/core/Component.h"

using namespace engine;

class CoreTimeRandom : public enginetest::EngineTest {};

TEST_F(CoreTimeRandom, TimeScaleScalesDeltaAndEverySceneStartsAtNormalSpeed) {
    LoadBuilt("T1", [](Scene&) {});
    SceneManager::Register("T2", [](Scene&) {});
    Time::setTimeScale(0.5f);
    Frames(10, 0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    SceneManager::LoadScene("T2");
    Time::setTimeScale(0);  // a pause asked for in the frame that leaves the scene
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 11);
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f) << "the new scene's first frame runs";
}

TEST_F(CoreTimeRandom, GameTimeStandsStillInAPauseWhileFramesGoOn) {
    LoadBuilt("T1", [](Scene&) {});
    Frames(4, 0.25f);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    Time::setTimeScale(0);
    Frames(8, 0.25f);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 12);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    Time::setTimeScale(2);
    Frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(Time::time(), 1.5);
    Time::setTimeScale(1);
}

TEST_F(CoreTimeRandom, AScaleChangedDuringAFrameTakesEffectAtTheNextFrameForEveryone) {
    // The first component halves the time scale in its Update of frame 3; the second, later in the
    // same frame, must still see that frame's delta, and the level time must add up what they saw.
    struct Slower : Component {
        void Update() override {
            if (Time::frameCount() == 3) Time::setTimeScale(0.5f);
        }
    };
    struct Reader : Component {
        std::vector<float> deltas;
        void Update() override { deltas.push_back(Time::deltaTime()); }
    };
    Scene& scene = LoadBuilt("Scale", [](Scene& s) {
        s.Create("Slower").AddComponent<Slower>();
        s.Create("Reader").AddComponent<Reader>();
    });
    auto& reader = *scene.Find("Reader")->GetComponent<Reader>();
    Frames(4, 0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the asked-for scale reads back at once";
    ASSERT_EQ(reader.deltas.size(), 4u);
    EXPECT_FLOAT_EQ(reader.deltas[2], 0.1f) << "frame 3 keeps the scale it began with";
    EXPECT_FLOAT_EQ(reader.deltas[3], 0.05f);
    float sum = 0;
    for (float d : reader.deltas) sum += d;
    EXPECT_NEAR(Time::timeSinceLevelLoad(), sum, 1e-6);
    Time::setTimeScale(1);
}

TEST_F(CoreTimeRandom, RangesIncludeBothFloatEndsAndExcludeTheIntTop) {
    Random::Seed(7);
    std::set<int> ints;
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(Random::Range(2, 5));
        const float f = Random::Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_FLOAT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(CoreTimeRandom, TheSameSeedGivesTheSameDraws) {
    Random::Seed(42);
    const float a = Random::Range(0.0f, 10.0f);
    const int b = Random::Range(0, 1000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

// Seeds and recorded runs must mean the same night on every build, whatever its standard library:
// these draws are pinned, and on libstdc++ they are also checked against its own distribution,
// which the desktop builds have always used.
TEST_F(CoreTimeRandom, IntDrawsArePinnedAcrossStandardLibraries) {
    struct Case {
        std::uint32_t seed;
        int min, max;
        std::vector<int> draws;
    };
    const std::vector<Case> cases = {
        {1u, 0, 12, {5, 11, 8, 11, 0, 1, 3, 11}},
        {42u, 2, 5, {3, 4, 4, 2, 4, 4, 3, 3}},
        {5489u, -3, 4, {2, -3, 3, 2, -3, 3, 3, -2}},
        {7u, 0, 1000, {76, 227, 779, 318, 438, 978, 723, 455}},
        {99u,
         -2000000000,
         2000000000,
         {689114213, 890158685, -47686405, 1327792324, 1301980682, 936250425, -1874214454, 804036203}},
        {2026u,
         std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(),
         {-1205401344, 1145077125, -373611751, 1980789687, 2047133772, 1988008268, -1765665252, 889207411}},
    };
    for (const Case& c : cases) {
        Random::Seed(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(Random::Range(c.min, c.max));
        EXPECT_EQ(got, c.draws) << "seed " << c.seed << ", [" << c.min << ", " << c.max << ")";
    }
}

#ifdef __GLIBCXX__
TEST_F(CoreTimeRandom, IntDrawsMatchLibstdcxxDrawForDraw) {
    // Ranges of every shape: one value, two, small odd ones, ones whose rejection zone is large
    // (just over half the generator's range), negative, and the widest an int allows.
    const std::vector<std::pair<int, int>> ranges = {
        {0, 1},
        {0, 2},
        {2, 5},
        {-3, 4},
        {0, 7},
        {0, 1000},
        {0, 1 << 30},
        {0, (1 << 30) + 1},
        {-2000000000, 2000000000},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    };
    for (std::uint32_t seed : {1u, 42u, 5489u}) {
        for (const auto& [min, max] : ranges) {
            Random::Seed(seed);
            std::mt19937 reference{seed};
            std::uniform_int_distribution<int> d(min, max - 1);
            for (int i = 0; i < 2000; ++i) {
                const int expected = d(reference);
                ASSERT_EQ(Random::Range(min, max), expected)
                    << "seed " << seed << ", [" << min << ", " << max << "), draw " << i;
            }
            ASSERT_EQ(Random::Engine()(), reference()) << "the same number of generator steps";
        }
    }
}
#endif
