/*
 * Runs small coroutines on scene components and checks, by frame number, when they resume, stop or
 * are refused. A routine body writes frame counts or counters into variables of the test through
 * references, the test then steps the engine by hand, and the record is compared with expected
 * values. The fixture-based tests share two hosts in a freshly loaded scene. The timing test
 * builds its own scene for each combination and steers it through two globals, which must be set
 * before the scene loads because callbacks during loading read them.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Adds nothing to Component: the tests need an owner to start routines on, and two of these on
// separate objects show what happens to one host while the other lives on.
struct Host : Component {};

// The scene owns both hosts, so the pointers are good only while "Routines" is loaded and their
// objects exist. A test that destroys an object or loads another scene must not use them
// afterwards.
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

// Records the frame of the first step and of each resumption, so a finished run leaves count + 1
// entries. The vector is held by reference across the waits and must stay alive, at the same
// address, until the routine is gone.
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
        float frame;
        std::vector<long> frames;
    };
    // A routine started before frame 1 counts from frame 1 on.
    const Case cases[] = {
        {1.0f, 1.0f / 60, {0, 60, 120}},
        {0.5f, 1.0f / 60, {0, 30, 60}},
        {0.0f, 1.0f / 60, {0, 1, 2}},   // zero: the next frame
        {-3.0f, 1.0f / 60, {0, 1, 2}},  // less than zero: the next frame too
        // Frames that add up to the wait exactly: it is over on the frame that completes it.
        {1.0f, 0.25f, {0, 4, 8}},
        {0.5f, 0.125f, {0, 4, 8}},
    };
    // With 1 s at 1/60, the first entry is 0 because no frame has run yet; frames 1 to 60 supply
    // the second, giving 60, and the next wait starts over there and ends on 120. The longest case
    // ends on frame 120, within the 150 run, so no routine is still writing when its vector goes
    // away.
    for (const Case& c : cases) {
        Routines::Reset();
        Time::Reset();
        std::vector<long> frames;
        host->StartCoroutine(Steps(frames, c.seconds, 2));
        ASSERT_EQ(frames.size(), 1u) << "the first step runs inside StartCoroutine";
        Frames(150, c.frame);
        EXPECT_EQ(frames, c.frames) << "wait of " << c.seconds << " at frames of " << c.frame;
    }
}

// The 30 frames before the freeze and the 30 after it together make up the one second. The 600
// frames between add nothing, and time already counted before the freeze is kept.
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

// A wait is not looked at in the frames before its end while frames keep one length, yet it resumes on
// the very frame it would if its time were counted frame by frame: through a change of frame length or
// of the time scale in the middle, a pause, waits far longer than the scheduler reckons ahead at once,
// and several waits of different lengths side by side. The model counts each wait's time frame by
// frame, in the same arithmetic.
TEST_F(CoreRoutine, AWaitForSecondsResumesOnItsFrameWhateverTheFramesInBetween) {
    struct Stretch {
        int frames;
        float dt;
        float scale = 1;
    };
    struct Case {
        const char* name;
        std::vector<float> waits;  // one routine each, waiting these seconds over and over
        std::vector<Stretch> stretches;
    };
    const Case cases[] = {
        {"steady", {0.5f, 1.0f, 2.5f}, {{400, 1.0f / 60}}},
        {"longer than the look ahead", {25.0f, 0.1f}, {{3200, 1.0f / 60}}},
        {"the frame length changes", {0.7f, 3.0f}, {{100, 1.0f / 60}, {90, 1.0f / 30}, {200, 1.0f / 144}}},
        {"a pause in the middle", {1.0f, 4.0f}, {{50, 1.0f / 60}, {300, 1.0f / 60, 0}, {400, 1.0f / 60}}},
        {"slow motion", {1.5f}, {{30, 1.0f / 60}, {200, 1.0f / 60, 0.25f}, {100, 1.0f / 60}}},
        {"frames that add up exactly", {0.5f, 1.0f}, {{40, 0.125f}}},
        {"every frame another length",
         {0.3f, 2.0f},
         {{1, 0.010f}, {1, 0.020f}, {1, 0.013f}, {1, 0.017f}, {1, 0.030f}, {1, 0.011f}, {200, 1.0f / 60}}},
    };
    for (const Case& c : cases) {
        Routines::Reset();
        Time::Reset();
        // Sized once and never grown, since the routines hold references to its elements. The
        // count of 1000 keeps them waiting to the end of a case: the shortest wait, 0.1 s, ends
        // about 533 times in 3200 frames at 1/60. The resets at the top of the loop come before
        // the next case runs any frame.
        std::vector<std::vector<long>> got(c.waits.size());
        for (std::size_t i = 0; i < c.waits.size(); ++i)
            host->StartCoroutine(Steps(got[i], c.waits[i], 1000));
        // The model: each wait adds every frame's scaled length after the frame it began in.
        std::vector<std::vector<long>> want(c.waits.size(), std::vector<long>{0});
        std::vector<double> elapsed(c.waits.size(), 0.0);
        long frame = 0;
        // Traced for 0.7 s in the changing-length case: 42 frames of 1/60 end the first wait on
        // frame 42 and the second on 84. The third gets 16 more of those frames (0.267 s) and 13
        // of 1/30 (0.433 s), so it ends on frame 113.
        for (const Stretch& st : c.stretches) {
            Time::setTimeScale(st.scale);
            for (int n = 0; n < st.frames; ++n) {
                Engine::Frame(st.dt);
                ++frame;
                // The product is rounded to float before it joins the double sum. Multiplying in
                // double would give slightly different totals and could move an expected
                // resumption by a frame.
                const float scaled = st.dt * st.scale;
                for (std::size_t i = 0; i < c.waits.size(); ++i) {
                    elapsed[i] += scaled;
                    // The small tolerance lets a sum that rounding leaves just short of the wait
                    // count as complete; otherwise the model would ask for one more frame.
                    if (elapsed[i] + 1e-7 >= double(c.waits[i])) {
                        want[i].push_back(frame);
                        // Time beyond the end of a wait is dropped, not carried over, because the
                        // routine begins its next wait on the frame it resumes.
                        elapsed[i] = 0;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < c.waits.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << c.name << ", the wait of " << c.waits[i] << " s";
    }
}

TEST_F(CoreRoutine, WaitUntilIsTestedOncePerFrameAndAsyncOperationsComplete) {
    int tests = 0;
    bool open = false;
    bool passed = false;
    AsyncOperation op;
    bool loaded = false;
    // The lambda object dies at the end of this statement while the coroutine lives on, so the
    // variables come in as parameters, which the coroutine frame keeps. Captures would be reached
    // through the dead lambda. The inner capture by reference is fine because it refers to those
    // kept parameters.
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
    // Five frames give exactly five tests, so starting the routine does not test the condition.
    // Opening it between frames resumes nothing by itself; the sixth test, in the next frame,
    // finds it true.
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
    // Taken after the stop, when the looping routine has already ticked for some frames. Ten more
    // frames must leave it unchanged, and the final count of zero shows that the routine which
    // stopped itself was released too.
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
    // The first step inside StartCoroutine counts as one, so three frames bring both counters to
    // 4. After the stop a stays there, while b gets three more and reaches 7.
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
    // The child takes a slot after its parent's (the one a routine stopped in that step gave back), so
    // the pass reaches it after it began; it must not be resumed before the next frame.
    std::vector<long> childFrames;
    auto loop = []() -> Routine {
        while (true) co_await NextFrame{};
    };
    RoutineHandle parent;
    RoutineHandle victim;
    // The victim's handle is passed by reference because it is not assigned yet. The parent pauses
    // at NextFrame before reading it, and the assignment below is done before frame 1 resumes the
    // parent.
    parent = host->StartCoroutine([](Host& h, RoutineHandle& v, std::vector<long>& f) -> Routine {
        co_await NextFrame{};
        h.StopCoroutine(v);
        h.StartCoroutine([](std::vector<long>& ff) -> Routine {
            ff.push_back(Time::frameCount());
            co_await NextFrame{};
            ff.push_back(Time::frameCount());
        }(f));
    }(*host, victim, childFrames));
    victim = other->StartCoroutine(loop());
    // The scenario depends on this order: if the freed slot lay before the parent's, the pass
    // would already be past it and the test would prove nothing. A child resumed in the pass that
    // started it would record {1, 1} instead of {1, 2}.
    ASSERT_GT(victim.slot, parent.slot);
    Frames(4);
    EXPECT_EQ(childFrames, (std::vector<long>{1, 2}));
}

// Where in the frame a routine is started, and how it waits: the wait counts from the frame it began in.
enum class From {
    SceneBuild,
    Input,
    Start,
    Update,
    RoutinePass,
    TweenCompletion,
    AudioEnd,
    Contacts,
    Destroy,
    Draw
};
enum class Kind { NextFrame, Seconds, Until };
// The seconds matter for Kind::Seconds alone; the other kinds leave them at 0, so the time limits
// in the test become zero to one frame.
struct Waiting {
    const char* name;
    Kind kind;
    float seconds = 0;
};
// Frame fields stay at -1 until the event happens. The test uses this both to stop stepping once
// the routine has resumed and to notice that it never began.
struct Record {
    long began = -1, resumed = -1, firstTest = -1;
    double t0 = 0, t1 = 0;
};

// Takes the description by value so that it lives in the coroutine frame, but the record by
// reference, so the record must outlive the wait.
Routine Timed(Waiting w, Record& r) {
    r.began = Time::frameCount();
    r.t0 = Time::time();
    switch (w.kind) {
        case Kind::NextFrame:
            co_await NextFrame{};
            break;
        case Kind::Seconds:
            co_await Wait(w.seconds);
            break;
        case Kind::Until:
            co_await WaitUntil([&r] {
                if (r.firstTest < 0) r.firstTest = Time::frameCount();
                return true;
            });
            break;
    }
    r.resumed = Time::frameCount();
    r.t1 = Time::time();
}

// The frame for launches that can pick one: the stage hooks, Update, the routine pass and
// destruction. Scene build, Start, the tween and the audio launch at their own moments.
constexpr long kLaunchFrame = 3;
From launchFrom;
// Holds references to locals of the current loop pass, so it is replaced for each combination and
// cleared when the test ends.
std::function<void()> launch;

// Starts the routine from its callbacks, its routine, a tween's completion, its audio's end or its end.
struct Launcher : Component {
    AudioSource* audio = nullptr;
    Subscription ended;
    // The builder sets the audio pointer after adding this component, and launching needs the host
    // it created, so both must be in place before this runs.
    void Awake() override {
        if (launchFrom == From::SceneBuild) launch();
        if (launchFrom == From::AudioEnd) ended = audio->onEnd.Subscribe([] { launch(); });
    }
    void Start() override {
        if (launchFrom == From::Start) launch();
        if (launchFrom == From::TweenCompletion)
            Tween::Value(gameObject(), 0, 1, 0.05f, [](float) {}).OnComplete([] { launch(); });
        if (launchFrom == From::RoutinePass)
            StartCoroutine([]() -> Routine {
                co_await WaitUntil([] { return Time::frameCount() == kLaunchFrame; });
                launch();
            }());
    }
    void Update() override {
        if (Time::frameCount() != kLaunchFrame) return;
        if (launchFrom == From::Update) launch();
        // The host sits on another object, so destroying this one leaves it able to take the
        // routine that OnDestroy starts.
        if (launchFrom == From::Destroy) gameObject().scene().Destroy(gameObject());
    }
    void OnDestroy() override {
        // The frame check tells the planned destruction from the one at scene unload, which comes
        // after the launch frame and must not start a routine again.
        if (launchFrom == From::Destroy && Time::frameCount() == kLaunchFrame) launch();
    }
};

// The frame loop's own stages: input, trigger contacts, drawing.
struct StageHook : FrameSystem {
    From from;
    explicit StageHook(From f) : from(f) {}
    void Tick() override {
        if (launchFrom == from && Time::frameCount() == kLaunchFrame) launch();
    }
};

TEST(CoreRoutineTiming, AWaitResumesOnTheFirstFrameItsWholeTimeHasPassedWhereverInTheFrameItBegan) {
    const std::pair<From, const char*> froms[] = {{From::SceneBuild, "scene build"},
                                                  {From::Input, "input"},
                                                  {From::Start, "Start"},
                                                  {From::Update, "Update"},
                                                  {From::RoutinePass, "routine"},
                                                  {From::TweenCompletion, "tween completion"},
                                                  {From::AudioEnd, "audio end"},
                                                  {From::Contacts, "contacts"},
                                                  {From::Destroy, "OnDestroy"},
                                                  {From::Draw, "drawing"}};
    const Waiting waits[] = {{"next frame", Kind::NextFrame}, {"Wait(0)", Kind::Seconds, 0},
                             {"Wait(-1)", Kind::Seconds, -1}, {"Wait(0.3)", Kind::Seconds, 0.3f},
                             {"Wait(1)", Kind::Seconds, 1},   {"Wait(2)", Kind::Seconds, 2},
                             {"WaitUntil", Kind::Until}};
    // These locals are registered with the engine, so they are removed again below before they go
    // out of scope.
    StageHook input(From::Input), contacts(From::Contacts), draw(From::Draw);
    Engine::AddSystem(FrameStage::Input, input);
    Engine::AddSystem(FrameStage::Contacts, contacts);
    Engine::AddSystem(FrameStage::Draw, draw);
    Tween::InstallSystem();
    audio::InstallAudioSystems();
    for (const int fps : {30, 60, 144}) {
        const float dt = 1.0f / float(fps);
        for (const auto& [from, where] : froms) {
            for (const Waiting& w : waits) {
                SceneManager::UnloadCurrent();
                Routines::Reset();
                Tween::Reset();
                Time::Reset();
                Record r;
                Host* host = nullptr;
                launchFrom = from;
                // Must be set before LoadNow, since the scene build case calls it during loading.
                // The host is captured by reference because it is still null here and the builder
                // fills it in.
                launch = [&] { host->StartCoroutine(Timed(w, r)); };
                SceneManager::Register("Timing", [&host](Scene& s) {
                    host = &s.Create("Host").AddComponent<Host>();
                    auto& o = s.Create("Launcher");
                    auto& audio = o.AddComponent<AudioSource>();
                    // The clip is short and starts on its own, so its end arrives after a few
                    // frames: 0.05 s is about 8 frames at 144 fps.
                    audio.SetClip(AudioClip::Silent("short", 0.05f));
                    audio.playOnAwake = true;
                    o.AddComponent<Launcher>().audio = &audio;
                });
                SceneManager::LoadNow("Timing");
                // The longest wait, 2 s, takes 2 * fps frames; the extra 40 cover the frames
                // before the launch. A routine that never resumes therefore fails the checks
                // instead of looping forever.
                for (int i = 0; i < 2 * fps + 40 && r.resumed < 0; ++i) Engine::Frame(dt);
                const std::string label = std::to_string(fps) + " fps, " + w.name + " begun in " + where;
                ASSERT_GE(r.began, 0) << label;
                // Rounds the wait up to whole frames: 0.3 s at 144 fps is 43.2, so 44. The small
                // subtraction absorbs float error: 0.3f * 30 comes out just above 9 and would
                // otherwise round up to 10.
                const long frames = w.kind == Kind::Seconds && w.seconds > 0
                                        ? std::max(1L, long(std::ceil(double(w.seconds) * fps - 1e-3)))
                                        : 1;
                EXPECT_EQ(r.resumed - r.began, frames) << label;
                // Measured in time as well as frames: the wait is never cut short and overruns by
                // at most one frame. The negative wait is held to the limits of zero.
                EXPECT_GE(r.t1 - r.t0, double(std::max(w.seconds, 0.0f)) - 1e-5) << label;
                EXPECT_LE(r.t1 - r.t0, double(std::max(w.seconds, 0.0f)) + dt + 1e-5) << label;
                if (w.kind == Kind::Until) {
                    EXPECT_EQ(r.firstTest, r.began + 1) << label;
                }
            }
        }
    }
    Engine::RemoveSystem(input);
    Engine::RemoveSystem(contacts);
    Engine::RemoveSystem(draw);
    SceneManager::UnloadCurrent();
    Routines::Reset();
    Tween::Reset();
    Time::Reset();
    launch = nullptr;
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
    // The count stays at 1, from the step run at the start, because deactivating the object ends
    // the routine before a frame can resume it.
    other->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Routines::Count(), 0u);

    // Starting on an inactive host is refused rather than left dangling.
    EXPECT_FALSE(other->StartCoroutine(loop(n)).valid());

    host->StartCoroutine(loop(n));
    Scene& scene = *SceneManager::Current();
    scene.Destroy(host->gameObject());
    // The count is read after a frame has run, not straight after Destroy. From here on the host
    // pointer must not be used.
    Frames(1);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(CoreRoutine, ARoutineMayLoadAnotherSceneOnItsLastStep) {
    SceneManager::Register("After", [](Scene& s) { s.Create("Fresh"); });
    // The routine's own host belongs to the scene being replaced. It asks for the load as its last
    // act and awaits nothing afterwards, and the test expects no routine to remain once the new
    // scene is current.
    host->StartCoroutine([]() -> Routine {
        co_await Wait(0.5f);
        SceneManager::LoadScene("After");
    }());
    Frames(40);
    EXPECT_EQ(SceneManager::Current()->name(), "After");
    EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
