#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/sprites/Animator.h"
#include "engine/sprites/Camera2D.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCondition;
using engine::GameObject;
using engine::Vec2;

engine::SpriteRef Frame(const std::string& name) {
    return std::make_shared<engine::Sprite>(engine::Sprite{name, "", 100, 100});
}

class SpritesTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadBuilt("Sprites", [](engine::Scene&) {});
    }
    GameObject& Object(const std::string& name) { return engine::SceneManager::Current()->Create(name); }
};

TEST_F(SpritesTest, AnimatorBoolsAndTriggersMoveBetweenStates) {
    // The closet: hidden while "isHiden", a forced-open clip on the trigger, then back to open.
    GameObject& closet = Object("Closet");
    auto& sr = closet.AddComponent<engine::SpriteRenderer>();
    auto& a = closet.AddComponent<Animator>();
    std::vector<std::string> entered;
    auto sub = a.stateEntered.Subscribe([&](const std::string& s) { entered.push_back(s); });
    a.AddState("Open", {{Frame("open")}});
    a.AddState("Hidden", {{Frame("hidden")}});
    a.AddState("Forced", {{Frame("forced1"), Frame("forced2"), Frame("forced3")}, 6, false});
    a.AddTransition("Open", "Hidden", {AnimatorCondition::If("isHiden")});
    a.AddTransition("Hidden", "Open", {AnimatorCondition::IfNot("isHiden")});
    a.AddTransition("*", "Forced", {AnimatorCondition::Trigger("ForceOpen")});
    a.AddTransition("Forced", "Open", {}, /*atEnd=*/true);

    EXPECT_EQ("Open", a.state());
    Frames(1);
    EXPECT_EQ("open", sr.sprite->name);
    EXPECT_FALSE(a.GetBool("isHiden"));  // unknown bools read false

    a.SetBool("isHiden", true);
    EXPECT_EQ("Hidden", a.state());  // at once
    EXPECT_EQ("hidden", sr.sprite->name);
    a.SetBool("isHiden", false);
    EXPECT_EQ("Open", a.state());

    a.SetBool("isHiden", true);
    a.SetTrigger("ForceOpen");
    EXPECT_EQ("Forced", a.state());
    EXPECT_FALSE(a.GetTrigger("ForceOpen"));  // used up by the transition
    EXPECT_EQ("forced1", sr.sprite->name);
    Frames(10);  // 1/6 s per frame: the second frame after 10 frames of 1/60 s
    EXPECT_EQ("forced2", sr.sprite->name);
    Frames(19);
    EXPECT_EQ("Forced", a.state());
    // Played once (0.5 s): back to Open, and with isHiden still set straight on to Hidden.
    Frames(1);
    EXPECT_EQ("Hidden", a.state());
    EXPECT_EQ((std::vector<std::string>{"Open", "Hidden", "Open", "Hidden", "Forced", "Open", "Hidden"}),
              entered);

    // A trigger no transition takes stays set until reset.
    a.SetTrigger("Nothing");
    EXPECT_TRUE(a.GetTrigger("Nothing"));
    a.ResetTrigger("Nothing");
    EXPECT_FALSE(a.GetTrigger("Nothing"));

    // Nothing is tested while nothing can fire, yet what Play or a new transition makes possible
    // fires on the next frame: Play enters Open although isHiden holds, and the frame moves on.
    a.Play("Open");
    EXPECT_EQ("Open", a.state());
    Frames(1);
    EXPECT_EQ("Hidden", a.state());
    Frames(5);
    a.AddTransition("Hidden", "Forced", {AnimatorCondition::If("isHiden")});
    Frames(1);
    EXPECT_EQ("Forced", a.state());
}

TEST_F(SpritesTest, AnimatorFramesLoopInScaledTimeAndDriveAnImage) {
    GameObject& o = Object("Marker");
    auto& img = o.AddComponent<engine::Image>();
    auto& a = o.AddComponent<Animator>();
    a.AddState("Idle");  // no frames: leaves the sprite alone
    a.AddState("Ringing", {{Frame("a"), Frame("b")}, 2, true});
    a.AddTransition("Idle", "Ringing", {AnimatorCondition::If("alarm")});
    a.AddTransition("Ringing", "Idle", {AnimatorCondition::IfNot("alarm")});
    img.sprite = Frame("scene");
    Frames(1);
    EXPECT_EQ("scene", img.sprite->name);
    a.SetBool("alarm", true);
    EXPECT_EQ("a", img.sprite->name);
    Frames(30);
    EXPECT_EQ("b", img.sprite->name);
    Frames(30);
    EXPECT_EQ("a", img.sprite->name);
    engine::Time::setTimeScale(0);
    Frames(100);
    EXPECT_EQ("a", img.sprite->name);
    engine::Time::setTimeScale(1);
    a.Play("Idle");
    EXPECT_EQ("Idle", a.state());
    EXPECT_FALSE(a.HasState("Nope"));
}

TEST_F(SpritesTest, ParticlesAreDeterministicUnderASeed) {
    auto run = [&](std::uint32_t seed) {
        engine::Random::Seed(seed);
        GameObject& o = Object("Burst");
        o.transform.localPosition = {1, 2};
        auto& p = o.AddComponent<engine::ParticleEmitter>();
        p.startColor = {0.8f, 0.1f, 0.1f, 1};
        p.burstCount = 20;
        p.startLifetimeMin = p.startLifetimeMax = 1.0f;
        p.Play();
        std::vector<float> xs;
        for (auto& q : p.particles()) xs.push_back(q.position.x + q.velocity.y);
        EXPECT_EQ(20u, p.particles().size());
        EXPECT_EQ(engine::Color({0.8f, 0.1f, 0.1f, 1}), p.particles()[0].color);
        EXPECT_EQ(Vec2(1, 2), p.particles()[0].position);  // no shape radius: all from the centre
        Frames(30);
        EXPECT_NEAR(0.5f, p.ColorOf(p.particles()[0]).a, 1e-3f);  // half faded
        Frames(31);
        EXPECT_TRUE(p.particles().empty());
        engine::Destroy(o);
        Frames(1);
        return xs;
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(SpritesTest, ParticlesOnAControlLiveInCanvasUnits) {
    GameObject& o = Object("Spray");
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchor({0, 0});
    rt.anchoredPosition = {300, 200};
    auto& p = o.AddComponent<engine::ParticleEmitter>();
    p.directionDegrees = 90;
    p.spreadDegrees = 0;
    p.startSpeedMin = p.startSpeedMax = 100;
    p.emissionRate = 10;
    p.burstCount = 1;
    p.startLifetimeMin = p.startLifetimeMax = 5;
    p.Play();
    EXPECT_TRUE(p.canvasSpace());
    ASSERT_EQ(1u, p.particles().size());
    EXPECT_EQ(Vec2(300, 200), p.particles()[0].position);
    // "Up" on screen is negative y on the canvas.
    EXPECT_NEAR(-100, p.particles()[0].velocity.y, 1e-3f);
    Frames(60);
    EXPECT_EQ(11u, p.particles().size());  // the burst plus ten a second
    p.Stop();
    Frames(60);
    EXPECT_EQ(11u, p.particles().size());
    p.Stop(/*clear=*/true);
    EXPECT_TRUE(p.particles().empty());
}

TEST_F(SpritesTest, TheCameraMapsTheWorldOntoTheCanvas) {
    // Without a camera: the origin at the centre, 10 world units high.
    EXPECT_EQ(Vec2(960, 540), engine::Camera2D::WorldToCanvas({0, 0}));
    EXPECT_EQ(Vec2(960 + 108, 540 - 216), engine::Camera2D::WorldToCanvas({1, 2}));
    GameObject& cam = Object("Camera");
    cam.transform.localPosition = {10, 0};
    cam.AddComponent<engine::Camera2D>().orthographicSize = 2.5f;
    EXPECT_EQ(&*cam.GetComponent<engine::Camera2D>(), engine::Camera2D::main());
    EXPECT_EQ(Vec2(960, 540 + 216), engine::Camera2D::WorldToCanvas({10, -1}));
    const Vec2 w = engine::Camera2D::CanvasToWorld({0, 0});
    EXPECT_NEAR(10 - 960.0f / 216, w.x, 1e-4f);
    EXPECT_NEAR(2.5f, w.y, 1e-4f);

    // A sprite shows at its world position through the camera.
    GameObject& item = Object("Item");
    item.transform.localPosition = {10, 0};
    auto& sr = item.AddComponent<engine::SpriteRenderer>();
    sr.sprite = Frame("cake");
    item.transform.localScale = {-2, 1};
    EXPECT_EQ(Vec2(-2, 1), sr.WorldSize());
    EXPECT_EQ(Vec2(960, 540), *engine::ui::ScreenPointOf(item));
    cam.SetActive(false);
    EXPECT_EQ(nullptr, engine::Camera2D::main());
}

}  // namespace
