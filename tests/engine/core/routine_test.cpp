#include <optional>
#include <vector>

#include "core_fixture.h"
#include "engine/core/Component.h"

using namespace engine;

namespace {

struct Host : Component {};

class CoreRoutine : public enginetest::EngineTest {
protected:
    Host* host = nullptr;
    Host* other = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Scene& s = LoadBuilt("Routines", [](Scene& sc) {
            sc.Create("Host").AddComponent<Host>();
            sc.Create("Other").AddComponent<Host>();
        });
        host = s.Find("Host")->GetComponent<Host>();
        other = s.Find("Other")->GetComponent<Host>();
    }
};

Routine Steps(std::vector<long>& frames, float seconds, int count) {
    for (int i = 0; i < count; ++i) {
        frames.push_back(Time::frameCount());
        co_await Wait(seconds);
    }
    frames.push_back(Time::frameCount());
}

TEST_F(CoreRoutine, FirstStepRunsAtOnceAndWaitsResumeOnTheFirstFrameThatTimeHasPassed) {
    struct Case {
        float seconds;
        std::vector<long> frames;
    };
    // At 60 fps a routine started before frame 1 counts from frame 1 on.
    const Case cases[] = {
        {1.0f, {0, 60, 120}},
        {0.5f, {0, 30, 60}},
        {0.0f, {0, 1, 2}},   // zero: the next frame
        {-3.0f, {0, 1, 2}},  // less than zero: the next frame too
    };
    for (const Case& c : cases) {
        Routines::Reset();
        Time::Reset();
        std::vector<long> frames;
        host->StartCoroutine(Steps(frames, c.seconds, 2));
        ASSERT_EQ(frames.size(), 1u) << "the first step runs inside StartCoroutine";
        Frames(150);
        EXPECT_EQ(frames, c.frames) << "wait of " << c.seconds;
    }
}

TEST_F(CoreRoutine, TimeScaleZeroFreezesWaits) {
    std::vector<long> frames;
    host->StartCoroutine(Steps(frames, 1.0f, 1));
    Frames(30);
    Time::setTimeScale(0);
    Frames(600);
    EXPECT_EQ(frames.size(), 1u);
    Time::setTimeScale(1);
    Frames(30);
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(CoreRoutine, WaitUntilIsTestedOncePerFrameAndAsyncOperationsComplete) {
    int tests = 0;
    bool open = false;
    bool passed = false;
    AsyncOperation op;
    bool loaded = false;
    host->StartCoroutine([](int& t, bool& o, bool& p) -> Routine {
        co_await WaitUntil([&] {
            ++t;
            return o;
        });
        p = true;
    }(tests, open, passed));
    host->StartCoroutine([](AsyncOperation& a, bool& l) -> Routine {
        co_await WaitFor{a};
        l = true;
    }(op, loaded));
    Frames(5);
    EXPECT_EQ(tests, 5);
    open = true;
    op.Complete();
    Frames(1);
    EXPECT_TRUE(passed);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(tests, 6);
}

TEST_F(CoreRoutine, StopFromInsideARunningRoutineOfTheSameHost) {
    int ticksA = 0, ticksB = 0;
    bool afterStop = false;
    host->StartCoroutine([](int& t) -> Routine {
        while (true) {
            ++t;
            co_await NextFrame{};
        }
    }(ticksB));
    host->StartCoroutine([](Host& h, int& t, bool& after) -> Routine {
        ++t;
        co_await Wait(0.1f);
        h.StopAllCoroutines();  // stops itself too, but this step runs to its end
        after = true;
        co_await NextFrame{};
        ++t;  // never reached
    }(*host, ticksA, afterStop));
    Frames(30);
    EXPECT_TRUE(afterStop);
    EXPECT_EQ(ticksA, 1);
    const int frozen = ticksB;
    Frames(10);
    EXPECT_EQ(ticksB, frozen);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreRoutine, HandlesAreCheckedAndStoppingOneLeavesOthers) {
    int a = 0, b = 0;
    auto loop = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await NextFrame{};
        }
    };
    RoutineHandle ha = host->StartCoroutine(loop(a));
    host->StartCoroutine(loop(b));
    Frames(3);
    host->StopCoroutine(ha);
    EXPECT_FALSE(Routines::IsRunning(ha));
    Frames(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    // The freed slot is reused; the old handle must not stop the new routine.
    int c = 0;
    RoutineHandle hc = other->StartCoroutine(loop(c));
    host->StopCoroutine(ha);
    Frames(2);
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(Routines::IsRunning(hc));
}

TEST_F(CoreRoutine, StartedDuringThePassIsNotResumedInThatPass) {
    std::vector<long> childFrames;
    host->StartCoroutine([](Host& h, std::vector<long>& f) -> Routine {
        co_await NextFrame{};
        h.StartCoroutine([](std::vector<long>& ff) -> Routine {
            ff.push_back(Time::frameCount());
            co_await NextFrame{};
            ff.push_back(Time::frameCount());
        }(f));
    }(*host, childFrames));
    Frames(4);
    EXPECT_EQ(childFrames, (std::vector<long>{1, 2}));
}

TEST_F(CoreRoutine, RoutinesEndWithTheirHostAndItsObjectsActivation) {
    int n = 0;
    auto loop = [](int& k) -> Routine {
        while (true) {
            ++k;
            co_await NextFrame{};
        }
    };
    other->StartCoroutine(loop(n));
    other->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Routines::Count(), 0u);

    // Starting on an inactive host is refused rather than left dangling.
    EXPECT_FALSE(other->StartCoroutine(loop(n)).valid());

    host->StartCoroutine(loop(n));
    Scene& scene = *SceneManager::Current();
    scene.Destroy(host->gameObject());
    Frames(1);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreRoutine, ARoutineMayLoadAnotherSceneOnItsLastStep) {
    SceneManager::Register("After", [](Scene& s) { s.Create("Fresh"); });
    host->StartCoroutine([]() -> Routine {
        co_await Wait(0.5f);
        SceneManager::LoadScene("After");
    }());
    Frames(40);
    EXPECT_EQ(SceneManager::Current()->name(), "After");
    EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
