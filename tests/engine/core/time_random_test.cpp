#include <set>

#include "core_fixture.h"

using namespace engine;

class CoreTimeRandom : public enginetest::EngineTest {};

TEST_F(CoreTimeRandom, TimeScaleSurvivesSceneLoadsAndScalesDelta) {
    LoadBuilt("T1", [](Scene&) {});
    SceneManager::Register("T2", [](Scene&) {});
    Time::setTimeScale(0.5f);
    Frames(10, 0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    SceneManager::LoadScene("T2");
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 11);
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
