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
