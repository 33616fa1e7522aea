#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/core/Component.h"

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
    EXPECT_EQ(calls, (std::vector<std::string>{"one.OnDisable", "one.OnDestroy", "build second",
                                               "two.Awake", "two.OnEnable"}));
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
