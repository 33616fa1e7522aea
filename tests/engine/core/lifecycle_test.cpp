#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core_fixture.h"
#include "engine/core/Component.h"
#include "engine/core/Trace.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

class Probe : public Component {
  public:
    explicit Probe(std::string label) : label_(std::move(label)) {}
    Probe* wired = nullptr;
    int updates = 0;

  protected:
    void Awake() override { calls.push_back(label_ + ".Awake"); }
    void OnEnable() override { calls.push_back(label_ + ".OnEnable"); }
    void OnDisable() override { calls.push_back(label_ + ".OnDisable"); }
    void Start() override { calls.push_back(label_ + ".Start"); }
    void Update() override {
        if (updates++ == 0) calls.push_back(label_ + ".Update");
    }
    void OnDestroy() override { calls.push_back(label_ + ".OnDestroy"); }

  private:
    std::string label_;
};

class CoreLifecycle : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

TEST_F(CoreLifecycle, SceneBuildWakesAfterWiringAndStartsAtFirstFrame) {
    Scene& scene = LoadBuilt("Lifecycle", [](Scene& s) {
        auto& a = s.Create("A").AddComponent<Probe>("a");
        auto& hidden = s.Create("Hidden");
        hidden.SetActive(false);
        auto& b = hidden.AddComponent<Probe>("b");
        a.wired = &b;
        calls.push_back("built");
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"built", "a.Awake", "a.OnEnable"}));
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update"}));

    // An inactive object's components wake at its first activation, and start the next frame.
    calls.clear();
    scene.Find("Hidden")->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "b.Update"}));
}

TEST_F(CoreLifecycle, ActivationInHierarchyTogglesChildren) {
    Scene& scene = LoadBuilt("Hierarchy", [](Scene& s) {
        auto& parent = s.Create("Parent");
        s.Create("Child", &parent).AddComponent<Probe>("c");
        auto& off = s.Create("OffChild", &parent);
        off.AddComponent<Probe>("off");
        off.SetActive(false);
    });
    calls.clear();
    GameObject* parent = scene.Find("Parent");
    parent->SetActive(false);
    parent->SetActive(true);
    // The child that is inactive itself stays out of it.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    EXPECT_FALSE(scene.Find("OffChild")->activeInHierarchy());
}

TEST_F(CoreLifecycle, DestroyTakesEffectAtEndOfFrame) {
    Scene& scene = LoadBuilt("Destroy", [](Scene& s) { s.Create("Victim").AddComponent<Probe>("v"); });
    Frames(1);
    calls.clear();
    GameObject* victim = scene.Find("Victim");
    scene.Destroy(*victim);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene.Find("Victim"), victim);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
    EXPECT_EQ(scene.Find("Victim"), nullptr);
}

// An object and something inside it destroyed in the same frame go together, in either order: the
// inner one is finished with its parent and never looked at once the parent's memory is gone.
TEST_F(CoreLifecycle, AnObjectAndItsChildDestroyedInOneFrameGoTogetherInEitherOrder) {
    for (const bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent first" : "child first");
        calls.clear();
        Scene& scene = LoadBuilt("DestroyBoth", [](Scene& s) {
            GameObject& parent = s.Create("Parent");
            parent.AddComponent<Probe>("p");
            GameObject& child = s.Create("Child", &parent);
            child.AddComponent<Probe>("c");
            s.Create("Grandchild", &child).AddComponent<Probe>("g");
        });
        Frames(1);
        calls.clear();
        GameObject* parent = scene.Find("Parent");
        GameObject* child = scene.Find("Parent/Child");
        ASSERT_TRUE(parent && child);
        scene.Destroy(parentFirst ? *parent : *child);
        scene.Destroy(parentFirst ? *child : *parent);
        Frames(1);
        EXPECT_EQ(scene.Find("Parent"), nullptr);
        for (const char* label : {"p", "c", "g"}) {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(label) + ".OnDestroy"), 1) << label;
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(label) + ".OnDisable"), 1) << label;
        }
        Frames(1);
    }
}

TEST_F(CoreLifecycle, SceneLoadDestroysOldSceneBeforeBuildingNext) {
    SceneManager::Register("Second", [](Scene& s) {
        calls.push_back("build second");
        s.Create("Two").AddComponent<Probe>("two");
    });
    LoadBuilt("First", [](Scene& s) { s.Create("One").AddComponent<Probe>("one"); });
    Frames(1);
    calls.clear();
    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::Current()->name(), "First");  // deferred to the end of the frame
    Frames(1);
    EXPECT_EQ(SceneManager::Current()->name(), "Second");
    EXPECT_EQ(calls, (std::vector<std::string>{"one.OnDisable", "one.OnDestroy", "build second", "two.Awake",
                                               "two.OnEnable"}));
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(CoreLifecycle, UnknownSceneNameIsIgnored) {
    LoadBuilt("Stay", [](Scene& s) { s.Create("X"); });
    SceneManager::LoadScene("NoSuchScene");
    Frames(1);
    EXPECT_EQ(SceneManager::Current()->name(), "Stay");
}

TEST_F(CoreLifecycle, FindByNamePathAndTagAndComponentFallback) {
    Scene& scene = LoadBuilt("Find", [](Scene& s) {
        auto& panel = s.Create("Panel");
        auto& map = s.Create("Map", &panel);
        s.Create("1-A", &map).tag = "MapButton";
        s.Create("1-B", &map).tag = "MapButton";
        auto& self = s.Create("Self");
        self.AddComponent<Probe>("self");
    });
    EXPECT_NE(scene.Find("1-B"), nullptr);
    EXPECT_EQ(scene.Find("Panel/Map/1-A"), scene.Find("1-A"));
    EXPECT_EQ(scene.Find("Panel/1-A"), nullptr);  // a path names direct children
    EXPECT_EQ(scene.FindWithTag("MapButton").size(), 2u);
    GameObject* self = scene.Find("Self");
    auto* probe = self->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->wired, nullptr);
}

TEST_F(CoreLifecycle, PrefabWakesOnlyWhenFullyBuilt) {
    Scene& scene = LoadBuilt("Prefabs", [](Scene& s) { s.Create("Parent"); });
    Prefab prefab{"Paper", [](GameObject& root) {
                      root.AddComponent<Probe>("paper");
                      calls.push_back("prefab built");
                  }};
    calls.clear();
    GameObject& paper = scene.Instantiate(prefab, scene.Find("Parent"));
    EXPECT_EQ(paper.parent(), scene.Find("Parent"));
    EXPECT_EQ(calls, (std::vector<std::string>{"prefab built", "paper.Awake", "paper.OnEnable"}));
}

TEST_F(CoreLifecycle, DestroyFromInsideOwnUpdateIsSafe) {
    struct SelfDestruct : Component {
        void Update() override { gameObject().scene().Destroy(gameObject()); }
        void OnDestroy() override { calls.push_back("gone"); }
    };
    Scene& scene = LoadBuilt("SelfDestruct", [](Scene& s) {
        s.Create("A").AddComponent<SelfDestruct>();
        s.Create("B").AddComponent<SelfDestruct>();
    });
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"gone", "gone"}));
    EXPECT_EQ(scene.componentCount(), 0u);
}

}  // namespace

namespace {

// Destroys `next` (another component) from its OnDestroy; records its own.
struct Chain : Component {
    std::string label;
    Component* next = nullptr;
    void OnDestroy() override {
        calls.push_back(label + ".OnDestroy");
        if (next) gameObject().scene().Destroy(*next);
    }
};

}  // namespace

TEST_F(CoreLifecycle, AComponentDestroyedFromAnOnDestroyDuringTheFlushGoesWithItsObjectAndIsForgotten) {
    Scene& scene = LoadBuilt("Chain", [](Scene& s) {
        auto& o = s.Create("Pair");
        auto& first = o.AddComponent<Chain>();
        auto& second = o.AddComponent<Chain>();
        first.label = "first";
        second.label = "second";
        first.next = &second;
    });
    Frames(1);
    scene.Destroy(*scene.Find("Pair"));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.OnDestroy", "second.OnDestroy"}));
    EXPECT_EQ(scene.componentCount(), 0u);
    // The freed memory is likely to be handed to the next component of the same size: a stale entry of
    // the flush would destroy that newcomer at the next frame (and is a use-after-free in itself).
    calls.clear();
    auto& fresh = scene.Create("Fresh").AddComponent<Chain>();
    fresh.label = "fresh";
    Frames(2);
    EXPECT_FALSE(fresh.destroyed());
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(scene.Find("Fresh"), nullptr);
}

TEST_F(CoreLifecycle, AComponentAnOnDestroyDestroysElsewhereDuringTheFlushGoesInTheSameFrame) {
    // Destroying the object "Going" runs its OnDestroy while the objects are flushed; the component it
    // takes down lives on another object, so it is only caught by another round of the same flush.
    Scene& scene = LoadBuilt("Chain", [](Scene& s) {
        auto& going = s.Create("Going").AddComponent<Chain>();
        auto& elsewhere = s.Create("Elsewhere").AddComponent<Chain>();
        going.label = "going";
        elsewhere.label = "elsewhere";
        going.next = &elsewhere;
    });
    Frames(1);
    scene.Destroy(*scene.Find("Going"));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"going.OnDestroy", "elsewhere.OnDestroy"}));
    EXPECT_EQ(scene.Find("Elsewhere")->GetComponent<Chain>(), nullptr);
    EXPECT_EQ(scene.componentCount(), 0u);
}

TEST_F(CoreLifecycle, AComponentThatNeverWokeGetsNoOnDestroy) {
    // Built inactive, never activated: no Awake, so no OnDestroy, whether it is destroyed or its scene
    // goes.
    Scene& scene = LoadBuilt("Asleep", [](Scene& s) {
        auto& destroyed = s.Create("Destroyed");
        destroyed.SetActive(false);
        destroyed.AddComponent<Probe>("destroyed");
        auto& unloaded = s.Create("Unloaded");
        unloaded.SetActive(false);
        unloaded.AddComponent<Probe>("unloaded");
        s.Create("Awake").AddComponent<Probe>("awake");
    });
    Frames(1);
    calls.clear();
    scene.Destroy(*scene.Find("Destroyed"));
    Frames(1);
    EXPECT_TRUE(calls.empty());
    SceneManager::UnloadCurrent();
    EXPECT_EQ(calls, (std::vector<std::string>{"awake.OnDisable", "awake.OnDestroy"}));
}

TEST_F(CoreLifecycle, APrefabInstantiatedByTheSceneBuilderWakesWithTheWholeScene) {
    const Prefab paper{"Paper", [](GameObject& root) { root.AddComponent<Probe>("paper"); }};
    LoadBuilt("Menu", [&paper](Scene& s) {
        s.Create("Before").AddComponent<Probe>("before");
        s.Instantiate(paper);
        s.Create("After").AddComponent<Probe>("after");
        EXPECT_TRUE(calls.empty()) << "nothing wakes before the builder is done";
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"before.Awake", "before.OnEnable", "paper.Awake",
                                               "paper.OnEnable", "after.Awake", "after.OnEnable"}));
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"before.Start", "paper.Start", "after.Start", "before.Update",
                                               "paper.Update", "after.Update"}));
}

TEST_F(CoreLifecycle, AnAwakeThatDeactivatesItsObjectLeavesTheRestOfItAsleep) {
    struct HideSelf : Component {
        void Awake() override {
            calls.push_back("hide.Awake");
            gameObject().SetActive(false);
        }
        void OnEnable() override { calls.push_back("hide.OnEnable"); }
    };
    Scene& scene = LoadBuilt("Hide", [](Scene& s) {
        auto& o = s.Create("Shy");
        o.AddComponent<HideSelf>();
        o.AddComponent<Probe>("later");
        s.Create("Child", &o).AddComponent<Probe>("child");
        s.Create("Other").AddComponent<Probe>("other");
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"hide.Awake", "other.Awake", "other.OnEnable"}));
    // They wake at the object's first activation, as any inactive object's components do.
    calls.clear();
    scene.Find("Shy")->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide.OnEnable", "later.Awake", "later.OnEnable",
                                               "child.Awake", "child.OnEnable"}));
}

TEST_F(CoreLifecycle, ALoadAskedForByAnOnDestroyDuringASceneChangeReplacesItAndTheOtherIsNeverBuilt) {
    struct LeaveFor : Component {
        std::string next;
        void OnDestroy() override { SceneManager::LoadScene(next); }
    };
    SceneManager::Register("Asked", [](Scene& s) {
        calls.push_back("build asked");
        s.Create("A").AddComponent<Probe>("asked");
    });
    SceneManager::Register("Instead", [](Scene& s) {
        calls.push_back("build instead");
        s.Create("I").AddComponent<Probe>("instead");
    });
    LoadBuilt("Leaving", [](Scene& s) { s.Create("L").AddComponent<LeaveFor>().next = "Instead"; });
    Frames(1);
    calls.clear();
    SceneManager::LoadScene("Asked");
    Frames(1);
    EXPECT_EQ(SceneManager::Current()->name(), "Instead");
    EXPECT_FALSE(SceneManager::hasPending());
    Frames(2);
    EXPECT_EQ(SceneManager::Current()->name(), "Instead");
    EXPECT_EQ(calls, (std::vector<std::string>{"build instead", "instead.Awake", "instead.OnEnable",
                                               "instead.Start", "instead.Update"}));

    // Unloading for good (program exit): a load asked for on the way out is dropped.
    SceneManager::Current()->Find("I")->AddComponent<LeaveFor>().next = "Asked";
    SceneManager::UnloadCurrent();
    EXPECT_FALSE(SceneManager::hasPending());
    EXPECT_EQ(SceneManager::Current(), nullptr);
}

namespace {

// Records every stage of the frame it sees, under its label; acts on chosen frames.
struct Stage : Component {
    std::string label;
    std::function<void(Stage&)> onUpdate;  // called in Update, after recording
    bool disableInAwake = false;
    explicit Stage(std::string l) : label(std::move(l)) {}
    void Awake() override {
        calls.push_back(label + ".Awake");
        if (disableInAwake) SetEnabled(false);
    }
    void OnEnable() override {
        calls.push_back(label + ".OnEnable");
        // Started on the way in: it first resumes at the next frame's routine pass.
        StartCoroutine([](Stage& self) -> Routine {
            while (true) {
                co_await NextFrame{};
                calls.push_back(self.label + ".routine");
            }
        }(*this));
    }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override {
        calls.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

struct StageMark : FrameSystem {
    const char* name;
    explicit StageMark(const char* n) : name(n) {}
    void Tick() override { calls.push_back(name); }
};

}  // namespace

TEST_F(CoreLifecycle, OneFrameRunsItsStagesInOrderAndEachComponentsLifeInOrder) {
    StageMark input("input"), tweens("tweens"), audio("audio"), contacts("contacts"), draw("draw");
    Engine::AddSystem(FrameStage::Input, input);
    Engine::AddSystem(FrameStage::Tweens, tweens);
    Engine::AddSystem(FrameStage::Audio, audio);
    Engine::AddSystem(FrameStage::Contacts, contacts);
    Engine::AddSystem(FrameStage::Draw, draw);
    SceneManager::Register("Next", [](Scene& s) {
        calls.push_back("build Next");
        s.Create("N").AddComponent<Stage>("n");
    });
    Scene& scene = LoadBuilt("Order", [](Scene& s) {
        auto& a = s.Create("A").AddComponent<Stage>("a");
        auto& late = s.Create("Late");
        late.AddComponent<Stage>("late");
        late.SetActive(false);
        s.Create("Off").AddComponent<Stage>("off").disableInAwake = true;
        s.Create("Victim").AddComponent<Stage>("victim");
        a.onUpdate = [](Stage& self) {
            Scene& sc = self.gameObject().scene();
            // Frame 1: an object activated in Update wakes at once and starts at the next frame.
            if (Time::frameCount() == 1) sc.Find("Late")->SetActive(true);
            // Frame 2: a destroy, then a scene load, both at the end of the frame.
            if (Time::frameCount() == 2) {
                sc.Destroy(*sc.Find("Victim"));
                SceneManager::LoadScene("Next");
            }
        };
    });
    const std::vector<std::string> built{"a.Awake", "a.OnEnable", "off.Awake", "victim.Awake",
                                         "victim.OnEnable"};
    EXPECT_EQ(calls, built) << "an Awake that disables its component gets no OnEnable";
    const std::vector<std::vector<std::string>> frames{
        {"input", "a.Start", "victim.Start", "a.Update", "late.Awake", "late.OnEnable", "victim.Update",
         "a.routine", "victim.routine", "tweens", "audio", "contacts", "draw"},
        {"input",
         "late.Start",
         "a.Update",
         "late.Update",
         "victim.Update",
         "a.routine",
         "victim.routine",
         "late.routine",
         "tweens",
         "audio",
         "contacts",
         "victim.OnDisable",
         "victim.OnDestroy",
         "a.OnDisable",
         "late.OnDisable",
         "a.OnDestroy",
         "late.OnDestroy",
         "off.OnDestroy",
         "build Next",
         "n.Awake",
         "n.OnEnable",
         "draw"},
        {"input", "n.Start", "n.Update", "n.routine", "tweens", "audio", "contacts", "draw"},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        calls.clear();
        Frames(1);
        EXPECT_EQ(calls, frames[f]) << "frame " << f + 1;
    }
    (void)scene;
    Engine::RemoveSystem(input);
    Engine::RemoveSystem(tweens);
    Engine::RemoveSystem(audio);
    Engine::RemoveSystem(contacts);
    Engine::RemoveSystem(draw);
}

// Start and Update follow the order the components were attached in, whichever frame each started in.
TEST_F(CoreLifecycle, ComponentsStartedLateStillUpdateInAttachmentOrder) {
    struct Tick : Component {
        std::string label;
        explicit Tick(std::string l) : label(std::move(l)) {}
        void Start() override { calls.push_back(label + ".Start"); }
        void Update() override { calls.push_back(label + ".Update"); }
    };
    struct Quiet : Component {};  // no Update of its own
    Scene& scene = LoadBuilt("Order", [](Scene& s) {
        auto& late = s.Create("Late");
        late.SetActive(false);
        late.AddComponent<Tick>("first");
        s.Create("Q").AddComponent<Quiet>();
        s.Create("B").AddComponent<Tick>("second");
    });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second.Start", "second.Update"}));
    calls.clear();
    scene.Find("Late")->SetActive(true);
    scene.Create("C").AddComponent<Tick>("third");  // attached after both, started with the first
    Frames(2);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first.Start", "third.Start", "first.Update", "second.Update",
                                        "third.Update", "first.Update", "second.Update", "third.Update"}));
}

// A started component that goes down and comes back keeps its place in the Update order, also when it
// comes back (or goes) during the Update pass: one after the component being updated is updated in
// the same pass, one before it at the next frame.
TEST_F(CoreLifecycle, AComponentBroughtBackUpdatesInItsPlaceWhicheverFrameAndPassItReturnsIn) {
    struct Tick : Component {
        std::string label;
        std::function<void()> onUpdate;
        explicit Tick(std::string l) : label(std::move(l)) {}
        void Update() override {
            calls.push_back(label);
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    Scene& scene = LoadBuilt("Back", [](Scene& s) {
        for (const char* name : {"a", "b", "c", "d"}) s.Create(name).AddComponent<Tick>(name);
    });
    auto tick = [&](const char* name) { return scene.Find(name)->GetComponent<Tick>(); };
    auto object = [&](const char* name) { return scene.Find(name); };
    Frames(1);
    object("b")->SetActive(false);
    object("d")->SetActive(false);
    Frames(1);
    object("b")->SetActive(true);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "a", "c", "a", "b", "c"}));

    calls.clear();
    // During the pass: c brings back d (after it) and takes b down and up again (before it).
    tick("c")->onUpdate = [&] {
        object("d")->SetActive(true);
        object("b")->SetActive(false);
        object("b")->SetActive(true);
    };
    // a takes c down and brings it back before its turn comes.
    tick("a")->onUpdate = [&] {
        object("c")->SetActive(false);
        object("c")->SetActive(true);
    };
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "a", "b", "c", "d"}));

    calls.clear();
    tick("b")->onUpdate = [&] {
        object("a")->SetActive(false);
        object("d")->SetActive(false);
    };
    Frames(1);
    object("a")->SetActive(true);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

// A component asleep is out of the Update pass until it is woken, and a wake puts it back in its
// place: one woken earlier in the pass than its turn is updated in that pass, one woken later at the
// next frame, one woken between frames at the next frame; going down and coming back leaves it asleep.
TEST_F(CoreLifecycle, ASleepingComponentUpdatesFromTheFrameItIsWokenInItsPlace) {
    struct Tick : Component {
        std::string label;
        std::function<void()> onUpdate;
        bool sleepAtStart = false;
        explicit Tick(std::string l) : label(std::move(l)) {}
        void Start() override {
            if (sleepAtStart) Sleep();
        }
        void Update() override {
            calls.push_back(label);
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    Scene& scene = LoadBuilt("Sleepers", [](Scene& s) {
        for (const char* name : {"a", "b", "c", "d"}) s.Create(name).AddComponent<Tick>(name);
        s.Find("d")->GetComponent<Tick>()->sleepAtStart = true;
    });
    auto tick = [&](const char* name) { return scene.Find(name)->GetComponent<Tick>(); };
    tick("b")->onUpdate = [&] { tick("b")->Sleep(); };
    Frames(2);  // d slept before its first update, b after its first
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "c"}));
    EXPECT_TRUE(tick("b")->asleep());

    calls.clear();
    // b is woken between frames, d by c during the pass: d comes after c, so in this pass.
    tick("b")->Wake();
    tick("c")->onUpdate = [&] { tick("d")->Wake(); };
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));

    calls.clear();
    tick("b")->Sleep();
    tick("d")->onUpdate = [&] { tick("b")->Wake(); };  // b's turn is past: the next frame
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d", "a", "b", "c", "d"}));

    calls.clear();
    // a puts c to sleep and wakes it again before its turn; c is still updated in this pass.
    tick("a")->onUpdate = [&] {
        tick("c")->Sleep();
        tick("c")->Wake();
    };
    tick("b")->Sleep();
    scene.Find("b")->SetActive(false);
    scene.Find("b")->SetActive(true);  // still asleep
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d"}));
    scene.Find("b")->SetActive(false);
    tick("b")->Wake();  // woken while down: back in the pass when its object is
    Frames(1);
    scene.Find("b")->SetActive(true);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d", "a", "c", "d", "a", "b", "c", "d"}));
}

// Parking an object and renewing it is a destroy and an instantiation for everything the scene can
// tell: the same callbacks in the same order, the renewed components updated after the ones made in
// between, the object drawn last among its siblings, and no trace line either way.
TEST_F(CoreLifecycle, AParkedObjectRenewedLivesExactlyAsOneDestroyedAndInstantiatedAnew) {
    struct Life : Component {
        std::string label;
        int spawns = 0;  // what the component set up for its life
        explicit Life(std::string l) : label(std::move(l)) {}
        void Awake() override { calls.push_back(label + ".Awake " + std::to_string(++spawns)); }
        void OnEnable() override { calls.push_back(label + ".OnEnable"); }
        void Start() override { calls.push_back(label + ".Start"); }
        void Update() override { calls.push_back(label + ".Update"); }
        void OnDisable() override { calls.push_back(label + ".OnDisable"); }
        void OnDestroy() override {
            calls.push_back(label + ".OnDestroy");
            spawns = 0;
        }
    };
    // Attached out of tree order: the root's component after its child's.
    const Prefab item{"Item", [](GameObject& root) {
                          root.scene().Create("Part", &root).AddComponent<Life>("part");
                          root.AddComponent<Life>("item");
                      }};
    const Prefab other{"Other", [](GameObject& root) { root.AddComponent<Life>("other"); }};
    auto play = [&](bool keep) {
        SceneManager::UnloadCurrent();
        calls.clear();
        std::ostringstream traced;
        Trace::Open(&traced);
        Scene& scene = LoadBuilt(keep ? "Kept" : "Anew", [](Scene& s) { s.Create("Field"); });
        GameObject& field = *scene.Find("Field");
        GameObject* first = &scene.Instantiate(item, &field);
        scene.Instantiate(other, &field);
        Frames(1);
        calls.push_back("-- leaves");
        keep ? scene.Park(*first) : scene.Destroy(*first);
        Frames(1);
        calls.push_back("-- comes again");
        GameObject* again = nullptr;
        if (keep) {
            scene.Renew(*first);
            again = first;
        } else {
            again = &scene.Instantiate(item, &field);
        }
        scene.Instantiate(other, &field);
        Frames(2);
        std::string order;
        for (auto& child : field.children()) order += child->name + (child->activeSelf() ? " " : "(parked) ");
        calls.push_back("-- siblings " + order + std::to_string(again->SiblingIndex()));
        Trace::Open(nullptr);
        const std::string lines = traced.str();
        calls.push_back("-- traced " + std::to_string(std::count(lines.begin(), lines.end(), '\n')));
        return calls;
    };
    const std::vector<std::string> anew = play(false), kept = play(true);
    EXPECT_EQ(kept, anew);
    EXPECT_EQ(std::count(anew.begin(), anew.end(), "-- siblings Other Item Other 1"), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "item.Start"), 2);
}
