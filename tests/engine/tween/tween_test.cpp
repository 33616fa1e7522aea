/*
 * Checks the easing curves first as plain functions of progress, then the tweens that follow them,
 * stepping an otherwise empty scene frame by frame. Frames(n) without a step advances 1/60 second
 * a frame, so 30 frames are half of a one-second tween and the expected positions follow from
 * that. Starting a tween only registers it; its values change in the tween stage of later frames,
 * unless a kill with complete ends it at once. Tween::Count() covers the tweens of all objects, so
 * a test that expects 0 also shows that nothing was left running.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Ease;
using engine::Evaluate;
using engine::GameObject;
using engine::Tween;
using engine::Vec2;

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const Ease e = Ease(i);
        SCOPED_TRACE(std::string(engine::ToString(e)));
        // The ends are compared exactly, unlike the points near them below: no rounding inside a
        // curve may show in its end values.
        EXPECT_EQ(0.0f, Evaluate(e, 0));
        EXPECT_EQ(1.0f, Evaluate(e, 1));
        // Out of range progress is held at the ends.
        EXPECT_EQ(0.0f, Evaluate(e, -0.5f));
        EXPECT_EQ(1.0f, Evaluate(e, 7));
        // Near the ends the curves approach their end values (no jump at the last step; circ is
        // the steepest there).
        EXPECT_NEAR(0.0f, Evaluate(e, 1e-4f), 0.02f);
        // The margin leaves room for circ: with 1 - sqrt(1 - t * t), t = 0.9999 is still
        // sqrt(0.0002), about 0.014, short of 1.
        EXPECT_NEAR(1.0f, Evaluate(e, 1 - 1e-4f), 0.02f);
    }
}

TEST(TweenEase, KnownValuesOfTheCurves) {
    struct Case {
        Ease e;
        float t, want;
    };
    // Two of them worked out: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and 0.75 is its
    // mirror, 1 - 0.125 = 0.875. InBounce at 0.5 mirrors OutBounce in the same way, 1 - 0.765625 =
    // 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.want, Evaluate(c.e, c.t), 1e-5f) << engine::ToString(c.e) << " at " << c.t;
    // Back dips below 0 before it rises, and overshoots 1 on the way out; elastic overshoots too.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    // Bounce stays inside [0, 1].
    for (float t = 0; t <= 1; t += 0.01f) {
        EXPECT_GE(Evaluate(Ease::OutBounce, t), 0.0f);
        // Only the upper bound has slack, for float rounding where the curve touches 1.
        EXPECT_LE(Evaluate(Ease::OutBounce, t), 1.0f + 1e-6f);
    }
    EXPECT_EQ(Ease::OutQuad, engine::kDefaultEase);
}

// Gives each test a loaded, empty scene. Object() creates in the current scene, so the load in
// SetUp has to come before any test body, and after the base SetUp.
class TweenRun : public uitest::UiTest {
  protected:
    // The scene owns the object, so the reference is good only until the object is destroyed or
    // the scene unloaded. Names may repeat: the rotation test makes a new "O" for each of its
    // cases.
    GameObject& Object(const std::string& name = "O") {
        return engine::SceneManager::Current()->Create(name);
    }
    void SetUp() override {
        UiTest::SetUp();
        LoadBuilt("TweenScene", [](engine::Scene&) {});
    }
};

TEST_F(TweenRun, MovesOverItsDurationInScaledTimeAndLandsExactly) {
    GameObject& o = Object();
    o.transform.localPosition = {0, 0};
    int done = 0;
    Tween::Move(o, {10, -4}, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Frames(30);
    EXPECT_NEAR(5, o.position().x, 1e-3f);
    EXPECT_NEAR(-2, o.position().y, 1e-3f);
    // Paused: nothing moves, nothing completes.
    engine::Time::setTimeScale(0);
    Frames(120);
    EXPECT_NEAR(5, o.position().x, 1e-3f);
    EXPECT_EQ(0, done);
    // Double speed: the remaining half second takes 15 frames.
    engine::Time::setTimeScale(2);
    // Half a second, 30/60, is left and a frame now counts 2/60. After 14 frames 58/60 of the run
    // is done, and the fifteenth reaches the end.
    Frames(14);
    EXPECT_EQ(0, done);
    Frames(1);
    EXPECT_EQ(1, done);
    EXPECT_EQ(Vec2(10, -4), o.position());
    Frames(10);
    EXPECT_EQ(1, done);
    EXPECT_EQ(0u, Tween::Count());
}

TEST_F(TweenRun, FramesThatAddUpToItsDurationEndItOnTheLastOfThem) {
    GameObject& o = Object();
    o.transform.localPosition = {0, 0};
    int doneOnFrame = -1;
    Tween::Move(o, {8, 0}, 1.0f, Ease::Linear).OnComplete([&] {
        doneOnFrame = int(engine::Time::frameCount());
    });
    const long start = engine::Time::frameCount();
    // Quarters add up to 1 in binary without rounding, so the end must fall on the fourth frame.
    // Three frames give 0.75 of the way to 8, which is 6. A tween that waited until its time had
    // passed the duration would end a frame late.
    Frames(3, 0.25f);
    EXPECT_EQ(-1, doneOnFrame);
    EXPECT_NEAR(6, o.position().x, 1e-4f);
    Frames(1, 0.25f);
    EXPECT_EQ(start + 4, doneOnFrame);
    EXPECT_EQ(Vec2(8, 0), o.position());
}

TEST_F(TweenRun, ADefaultEaseRunIsOutQuad) {
    GameObject& o = Object();
    Tween::Move(o, {100, 0}, 1.0f);
    Frames(30);
    // OutQuad half way is 1 - 0.5 * 0.5 = 0.75, so x is 75; a linear run would be at 50.
    EXPECT_NEAR(75, o.position().x, 1e-2f);
}

TEST_F(TweenRun, RotatesTheShortestWayAndEndsOnTheAngleAsked) {
    struct Case {
        float from, to, midway;  // the angle half way, linear ease
    };
    // The turn is the difference brought to at most half a circle, and the angle runs on past 360
    // instead of wrapping: 350 to 10 is +20, so half way is 360. 720 to 30 is +30, half way 735.
    // An exact half turn keeps the sign of the difference, so 0 to -180 goes down and 0 to 180
    // goes up. 90 to 450 does not turn at all.
    const Case cases[] = {
        {0, 90, 45},    {350, 10, 360}, {10, 350, 0},   {0, -180, -90},
        {-180, 0, -90}, {0, 180, 90},   {720, 30, 735}, {90, 90 + 360, 90},
    };
    for (const Case& c : cases) {
        GameObject& o = Object();
        o.transform.localRotation = c.from;
        Tween::Rotate(o, c.to, 1.0f, Ease::Linear);
        Frames(30);
        EXPECT_NEAR(c.midway, o.transform.localRotation, 1e-2f) << c.from << " -> " << c.to;
        Frames(30);
        // The stored angle is the one passed in, not an equivalent: 350 to 10 passes 360 but must
        // end at 10, not 370.
        EXPECT_EQ(c.to, o.transform.localRotation) << c.from << " -> " << c.to;
    }
}

TEST_F(TweenRun, RotationTargetsTheWorldAngleUnderARotatedParent) {
    GameObject& parent = Object("P");
    parent.transform.localRotation = 30;
    GameObject& child = engine::SceneManager::Current()->Create("C", &parent);
    Tween::Rotate(child, 90, 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(90, child.rotation());
    EXPECT_FLOAT_EQ(60, child.transform.localRotation);
}

TEST_F(TweenRun, TheNewerTweenWinsAndTheSettingsPanelEndsClosed) {
    // The menu's settings panel: open (to -345) and, a few frames later, close again (to -930).
    GameObject& panel = Object("SettingsPanel");
    auto& rt = panel.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = {-930, 12};
    GameObject& gear = Object("SettingsButton");
    Tween::AnchorPosX(rt, -345, 1.0f, Ease::OutBounce);
    Tween::Rotate(gear, -180, 1.0f, Ease::InOutBounce);
    Frames(5);
    const float mid = rt.anchoredPosition.x;
    EXPECT_GT(mid, -930);
    // Same control, same property as the run still under way, so this one replaces it. With both
    // alive, one would pull x towards -345 and the other towards -930.
    Tween::AnchorPosX(rt, -930, 1.0f);
    Tween::Rotate(gear, 0, 1.0f);
    Frames(1);
    EXPECT_LT(rt.anchoredPosition.x, mid);  // already heading back
    Frames(120);
    EXPECT_EQ(-930, rt.anchoredPosition.x);
    EXPECT_EQ(12, rt.anchoredPosition.y);  // only x is animated
    EXPECT_EQ(0, gear.transform.localRotation);
    EXPECT_EQ(0u, Tween::Count());
}

TEST_F(TweenRun, MovingAControlMovesItsPivotOnTheCanvas) {
    GameObject& o = Object();
    auto& rt = o.AddComponent<engine::RectTransform>();
    // With the anchor at the canvas's top-left corner, anchoredPosition and the canvas position of
    // the pivot are the same numbers.
    rt.SetAnchor({0, 0});
    Tween::Move(o, {300, 200}, 0.25f);
    Frames(15);
    EXPECT_NEAR(300, rt.position().x, 1e-3f);
    EXPECT_NEAR(200, rt.position().y, 1e-3f);
    Tween::AnchorPos(rt, {10, 20}, 0.1f, Ease::InOutCubic);
    // Six steps of 1/60 match 0.1 only up to rounding, yet the sixth frame has to count as the
    // last, since the comparison below is exact.
    Frames(6);
    EXPECT_EQ(Vec2(10, 20), rt.anchoredPosition);
}

TEST_F(TweenRun, KillStopsWhereItIsOrCompletes) {
    GameObject& o = Object();
    int done = 0;
    auto h = Tween::Move(o, {60, 0}, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Frames(10);
    EXPECT_TRUE(h.active());
    h.Kill();
    EXPECT_FALSE(h.active());
    Frames(60);
    EXPECT_NEAR(10, o.position().x, 1e-3f);
    EXPECT_EQ(0, done);
    h.Kill();  // a dead handle is harmless
    engine::TweenHandle{}.Kill();

    auto h2 = Tween::Move(o, {-5, 0}, 1.0f).OnComplete([&] { ++done; });
    // No frame runs after this call: the jump to the end value and the callback both happen inside
    // it.
    Tween::Kill(h2, /*complete=*/true);
    EXPECT_EQ(Vec2(-5, 0), o.position());
    EXPECT_EQ(1, done);

    Tween::Move(o, {1, 1}, 1);
    Tween::Scale(o, {2, 2}, 1);
    EXPECT_TRUE(Tween::IsTweening(o));
    // Position and scale are different properties, so the two tweens live side by side and both
    // are counted in the result.
    EXPECT_EQ(2, Tween::KillAll(o));
    EXPECT_FALSE(Tween::IsTweening(o));
}

TEST_F(TweenRun, ATweenEndsWithItsObjectWithoutItsCallback) {
    GameObject& o = Object("Doomed");
    GameObject& keep = Object("Kept");
    int done = 0, applied = 0;
    Tween::Move(o, {60, 0}, 1.0f).OnComplete([&] { ++done; });
    // This run changes nothing on o. Passing o only ties the run's life to it, and applied shows
    // how long it was stepped.
    Tween::Value(o, 0, 1, 1.0f, [&](float) { ++applied; });
    Tween::Move(keep, {1, 0}, 0.5f);
    Frames(10);
    const int appliedBefore = applied;
    engine::Destroy(o);  // takes effect at the end of the next frame, after its tween stage
    Frames(60);
    EXPECT_EQ(0, done);
    EXPECT_EQ(appliedBefore + 1, applied);
    EXPECT_EQ(Vec2(1, 0), keep.position());
    EXPECT_EQ(0u, Tween::Count());

    // Unloading the scene ends every tween of it.
    Tween::Move(keep, {5, 5}, 1.0f);
    engine::SceneManager::UnloadCurrent();
    // The count is 0 at once, without a frame in between, and frames must still run after the
    // unload.
    EXPECT_EQ(0u, Tween::Count());
    Frames(5);
}

TEST_F(TweenRun, ATweenKeepsRunningWhileItsObjectIsInactive) {
    GameObject& run = Object("PollyRun");
    run.SetActive(false);
    run.SetActive(true);
    Tween::Move(run, {4, 0}, 0.5f).OnComplete([&] { run.SetActive(false); });
    // Inactive before the first frame, so a run that paused with its object would leave the
    // position at (0, 0).
    run.SetActive(false);
    Frames(30);
    EXPECT_EQ(Vec2(4, 0), run.position());
}

TEST_F(TweenRun, CallbacksMayStartAndKillTweens) {
    GameObject& o = Object();
    std::vector<std::string> steps;
    engine::TweenHandle other = Tween::Move(Object("Other"), {9, 9}, 2.0f);
    Tween::Move(o, {1, 0}, 0.1f, Ease::Linear).OnComplete([&] {
        // This runs from inside the tween stage, so the kill and the new Move both change the set
        // of tweens while it is being stepped.
        steps.push_back("first");
        other.Kill();
        // A chained tween starts from where the first one ended, at the next tween stage.
        Tween::Move(o, {1, 1}, 0.1f, Ease::Linear).OnComplete([&] { steps.push_back("second"); });
    });
    Frames(6);
    EXPECT_EQ(std::vector<std::string>{"first"}, steps);
    // Still y = 0: the chained tween was started in this frame but has not been stepped in it.
    EXPECT_EQ(Vec2(1, 0), o.position());
    Frames(6);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), steps);
    EXPECT_EQ(Vec2(1, 1), o.position());
    EXPECT_FALSE(other.active());
}

TEST_F(TweenRun, AZeroDurationLandsAtTheNextTweenStage) {
    GameObject& o = Object();
    int done = 0;
    Tween::Move(o, {3, 3}, 0).OnComplete([&] { ++done; });
    // The move must not finish inside the call, because OnComplete is attached to its result and
    // would come too late to be told.
    EXPECT_EQ(Vec2(0, 0), o.position());
    Frames(1);
    EXPECT_EQ(Vec2(3, 3), o.position());
    EXPECT_EQ(1, done);
}

}  // namespace
