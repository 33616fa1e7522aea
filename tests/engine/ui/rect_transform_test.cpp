/*
 * Checks where rects end up on the 1920 × 1080 canvas, with y pointing down, and how window pixels
 * map onto that canvas. Layout is read back through WorldRect, which reflects the fields as they
 * are at the time of the call, so the tests change anchors, scale or rotation and compare at once
 * without running a frame. The letterbox test needs no scene and is plain arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

class UiRectTransform : public uitest::UiTest {};

// Compares field by field within a thousandth of a unit, since scaling and rotation leave small
// float errors.
void ExpectRect(const Rect& want, const Rect& got) {
    EXPECT_NEAR(want.x, got.x, 1e-3f);
    EXPECT_NEAR(want.y, got.y, 1e-3f);
    EXPECT_NEAR(want.width, got.width, 1e-3f);
    EXPECT_NEAR(want.height, got.height, 1e-3f);
}

TEST_F(UiRectTransform, LayoutOnTheCanvasFollowsAnchorsPivotAndOffsets) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect want;
    };
    // The size is the anchor span plus sizeDelta. The pivot sits at its share of the span plus
    // anchoredPosition, and the rect extends around it. For the margins case the width is 1920 -
    // 40 = 1880 and the pivot is at 960, so the left edge is 960 - 0.5 * 1880 = 20. When both
    // anchors coincide the span is 0 and sizeDelta is the whole size.
    const Case cases[] = {
        {"centred default",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {910, 490, 100, 100}},
        {"top-left corner, pivot top-left", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 50}, {20, 30, 200, 50}},
        {"bottom-right corner, pivot bottom-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 40},
         {1810, 1030, 100, 40}},
        {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        {"stretch along the top edge", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 120}, {20, 20, 1880, 120}},
        {"y down: a positive offset moves down",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 100},
         {10, 10},
         {955, 100, 10, 10}},
    };
    for (const Case& c : cases) {
        engine::Scene& s = LoadBuilt("UiRect", [](engine::Scene&) {});
        auto& rt = s.Create("o").AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        SCOPED_TRACE(c.what);
        ExpectRect(c.want, rt.WorldRect());
    }
}

TEST_F(UiRectTransform, ChildrenAnchorToTheNearestRectAncestorAndInheritScale) {
    RectTransform *panel = nullptr, *child = nullptr, *grandchild = nullptr;
    LoadBuilt("UiRect", [&](engine::Scene& s) {
        engine::GameObject& p = Box(s, "Panel", {100, 100, 800, 400});
        panel = p.GetComponent<RectTransform>();
        // A plain grouping object in between is transparent to layout.
        engine::GameObject& group = s.Create("Group", &p);
        // A large offset on purpose: if the group took part in layout, the child would be
        // thousands of units away.
        group.transform.localPosition = {5000, 5000};
        auto& c = s.Create("Child", &group).AddComponent<RectTransform>();
        c.SetAnchors({0.5f, 0}, {1, 1});  // the right half
        // With no size delta the child is exactly its anchor span: x from 100 + 0.5 * 800 = 500,
        // 400 wide, and the panel's full height of 400.
        c.sizeDelta = {};
        child = &c;
        auto& g = s.Create("Grand", &c.gameObject()).AddComponent<RectTransform>();
        g.SetAnchor({0, 0});
        g.pivot = {0, 0};
        g.anchoredPosition = {10, 10};
        g.sizeDelta = {50, 50};
        grandchild = &g;
    });
    ExpectRect({500, 100, 400, 400}, child->WorldRect());
    ExpectRect({510, 110, 50, 50}, grandchild->WorldRect());

    // Scaling the panel about its pivot, its top-left corner (100, 100), scales everything in it.
    panel->gameObject().transform.localScale = {0.5f, 0.5f};
    ExpectRect({100, 100, 400, 200}, panel->WorldRect());
    // The child's left edge was 400 from the panel's pivot and is now 200, so 100 + 200 = 300. The
    // grandchild goes the same way, 410 * 0.5 + 100 = 305.
    ExpectRect({300, 100, 200, 200}, child->WorldRect());
    ExpectRect({305, 105, 25, 25}, grandchild->WorldRect());
    EXPECT_EQ(Vec2(0.5f, 0.5f), grandchild->WorldScale());
}

TEST_F(UiRectTransform, HitTestIncludesEdgesAndFollowsRotation) {
    RectTransform* bar = nullptr;
    LoadBuilt("UiRect", [&](engine::Scene& s) {
        // A 400 × 100 bar centred on (960, 540).
        bar = &s.Create("Bar").AddComponent<RectTransform>();
        bar->sizeDelta = {400, 100};
    });
    // The bar covers x 760 to 1160 and y 490 to 590, so these two points are opposite corners, and
    // 1161 is one unit outside.
    EXPECT_TRUE(bar->Contains({760, 490}));
    EXPECT_TRUE(bar->Contains({1160, 590}));
    EXPECT_FALSE(bar->Contains({1161, 540}));
    EXPECT_FALSE(bar->Contains({960, 600}));

    // A quarter turn stands it upright: now 100 wide and 400 tall, the centre unmoved.
    bar->localRotation() = 90;
    // The turned bar covers x 910 to 1010 and y 340 to 740. This point was outside before the
    // turn, and (1100, 540) was inside.
    EXPECT_TRUE(bar->Contains({960, 720}));
    EXPECT_FALSE(bar->Contains({1100, 540}));
    ExpectRect({910, 340, 100, 400}, bar->WorldRect());
    EXPECT_NEAR(960, bar->Center().x, 1e-3f);
    EXPECT_NEAR(540, bar->Center().y, 1e-3f);

    // Counter-clockwise on screen: a point right of the pivot goes up (y smaller).
    bar->pivot = {0, 0.5f};
    // The new pivot also shifts the bar, so the point is compared with the current WorldPivot and
    // not with a fixed position.
    const Vec2 right = bar->TransformPoint({100, 0});
    EXPECT_NEAR(right.x, bar->WorldPivot().x, 1e-3f);
    EXPECT_NEAR(right.y, bar->WorldPivot().y - 100, 1e-3f);

    bar->localScale() = {0, 1};
    // A width scaled to 0 cannot be mapped back to local units, so even the pivot itself must
    // count as a miss.
    EXPECT_FALSE(bar->Contains(bar->WorldPivot()));
}

TEST_F(UiRectTransform, SetPositionMovesThePivotInCanvasUnitsUnderAScaledParent) {
    RectTransform* child = nullptr;
    LoadBuilt("UiRect", [&](engine::Scene& s) {
        engine::GameObject& p = Box(s, "Panel", {0, 0, 1000, 1000});
        p.transform.localScale = {2, 2};
        child = Box(s, "Child", {10, 10, 20, 20}, &p).GetComponent<RectTransform>();
    });
    ASSERT_NE(nullptr, child);
    // The target is in canvas units, whatever scale the parents have; the conversion to local
    // units shows in anchoredPosition below.
    child->SetPosition({300, 400});
    EXPECT_NEAR(300, child->position().x, 1e-3f);
    EXPECT_NEAR(400, child->position().y, 1e-3f);
    // Inside a panel scaled 2× about its pivot, the top-left corner: local units are half.
    EXPECT_NEAR(150, child->anchoredPosition.x, 1e-3f);
    EXPECT_NEAR(200, child->anchoredPosition.y, 1e-3f);
}

TEST(UiLetterbox, MapsWindowPixelsOntoTheCanvasWithBars) {
    // 4:3 window: bars above and below.
    auto box = engine::Letterbox::For(1024, 768);
    // The smaller of the two ratios wins, so the whole canvas fits: 1024 / 1920 is about 0.533,
    // against 768 / 1080, about 0.711. The canvas is then 576 pixels high and the bars are (768 -
    // 576) / 2 = 96 each.
    EXPECT_FLOAT_EQ(1024.0f / 1920, box.scale);
    EXPECT_FLOAT_EQ(0, box.offset.x);
    EXPECT_FLOAT_EQ((768 - 1080 * box.scale) / 2, box.offset.y);
    const Vec2 c = box.ToCanvas(box.ToPixels({123, 456}));
    EXPECT_NEAR(123, c.x, 1e-3f);
    EXPECT_NEAR(456, c.y, 1e-3f);
    // An ultra-wide window: bars at the sides.
    box = engine::Letterbox::For(2400, 1080);
    EXPECT_FLOAT_EQ(1, box.scale);
    // The height limits the scale to 1, which leaves 2400 - 1920 = 480 pixels, 240 a side. Pixel
    // 240 is therefore where canvas x = 0 begins.
    EXPECT_FLOAT_EQ(240, box.offset.x);
    EXPECT_EQ(Vec2(0, 0), box.ToCanvas({240, 0}));
}

}  // namespace
