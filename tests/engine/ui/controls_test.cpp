/*
 * Drives toggles, toggle groups, sliders and labels both as a player would and from code. Each
 * test builds a small scene, keeps pointers to the components the scene owns, and then acts on
 * them. Pointer input takes effect when a frame runs, while the setters act at once. Change
 * handlers append to a list, so the tests check the order of the notifications and also that none
 * comes when nothing changed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Input;
using engine::Slider;
using engine::Toggle;
using engine::ToggleGroup;

// Detaches the trace after each test. A test may have pointed it at a stream among its own locals,
// which no longer exists when TearDown runs.
class UiControls : public uitest::UiTest {
  protected:
    void TearDown() override {
        engine::Trace::Open(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(UiControls, AToggleGroupKeepsAtMostOneOn) {
    std::vector<Toggle*> t;
    std::vector<std::string> log;
    ToggleGroup* group = nullptr;
    LoadBuilt("UiControls", [&](engine::Scene& s) {
        group = &s.Create("Group").AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Three boxes of 100 in a row, so the tap at (150, 50) lands on T1. Each has a small
            // child image as its check mark, which is enabled only while the toggle is on.
            engine::GameObject& o = ImageBox(s, "T" + std::to_string(i), {float(i) * 100, 0, 100, 100});
            auto& check = *ImageBox(s, "Check", {0, 0, 10, 10}, &o).GetComponent<engine::Image>();
            auto& tg = o.AddComponent<Toggle>();
            tg.graphic = &check;
            tg.group = group;
            // i is captured by value because the handler runs long after the loop; log is captured
            // by reference and outlives the scene's use of it here.
            tg.Bind([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
            t.push_back(&tg);
        }
        t[0]->SetIsOnWithoutNotify(true);  // the scene's start state
    });
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_TRUE(t[0]->graphic->enabled());
    EXPECT_FALSE(t[1]->graphic->enabled());

    Tap({150, 50});  // turn T1 on: T0 goes off first, then T1 reports on
    EXPECT_EQ((std::vector<std::string>{"0-", "1+"}), log);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_TRUE(t[1]->graphic->enabled());
    EXPECT_FALSE(t[0]->graphic->enabled());

    log.clear();
    Tap({150, 50});  // clicking the one that is on keeps it on
    // Switching T1 off would leave the group with none on, which it refuses while allowSwitchOff
    // is false. The refused click raises no notification either.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t[1]->isOn());

    group->allowSwitchOff = true;
    Tap({150, 50});
    EXPECT_EQ(std::vector<std::string>{"1-"}, log);
    EXPECT_FALSE(group->AnyTogglesOn());

    // From code, too; and a toggle outside the group is left alone.
    log.clear();
    t[2]->SetGroup(nullptr);
    t[2]->SetIsOn(true);
    // T0 is still in the group and T2 is not, so nothing is switched off. Had T2 stayed in, a "2-"
    // would come before the "0+".
    t[0]->SetIsOn(true);
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_EQ((std::vector<std::string>{"2+", "0+"}), log);
}

TEST_F(UiControls, AGroupDestroyedBeforeItsTogglesLeavesThemWorking) {
    Toggle *a = nullptr, *b = nullptr;
    ToggleGroup* group = nullptr;
    LoadBuilt("UiControls", [&](engine::Scene& s) {
        group = &s.Create("Group").AddComponent<ToggleGroup>();
        a = &s.Create("A").AddComponent<Toggle>();
        b = &s.Create("B").AddComponent<Toggle>();
        a->group = b->group = group;
    });
    a->SetIsOn(true);
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    engine::Destroy(group->gameObject());
    // Destruction takes effect at the end of the frame, so the toggles let go of the group only
    // after this.
    Frames(1);
    EXPECT_EQ(nullptr, b->group);
    a->SetIsOn(true);
    EXPECT_TRUE(a->isOn());
    EXPECT_TRUE(b->isOn());
}

TEST_F(UiControls, SliderValuesAreClampedAndRounded) {
    Slider* s = nullptr;
    std::vector<float> seen;
    LoadBuilt("UiControls", [&](engine::Scene& sc) {
        s = &sc.Create("S").AddComponent<Slider>();
        s->minValue = 1;
        s->maxValue = 25;
        s->Bind([&](float v) { seen.push_back(v); });
    });
    // The minimum is 1 and nothing has been set yet, so the starting value already reads as 1.
    EXPECT_EQ(1, s->value());  // read through the range from the start
    struct Case {
        bool whole;
        float in, want;
    };
    const Case cases[] = {{false, 7.25f, 7.25f}, {false, -3, 1},    {false, 99, 25}, {true, 7.25f, 7},
                          {true, 7.5f, 8},       {true, 24.6f, 25}, {true, 0.2f, 1}};
    for (const Case& c : cases) {
        s->wholeNumbers = c.whole;
        s->SetValue(c.in);
        EXPECT_EQ(c.want, s->value()) << c.in << (c.whole ? " whole" : "");
    }
    // Setting the value it already has raises nothing.
    seen.clear();
    // The last case left the slider at 1 with whole numbers on. 0.4 is brought up to the minimum,
    // 1, so whether a value is new is decided after clamping, not on the number passed in.
    s->SetValue(1);
    s->SetValue(0.4f);
    EXPECT_TRUE(seen.empty());
    s->SetValueWithoutNotify(10);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(10, s->value());
    // The position within the range, not the share of the maximum: (10 - 1) / (25 - 1) = 9 / 24.
    EXPECT_FLOAT_EQ(9.0f / 24, s->normalizedValue());
}

TEST_F(UiControls, ASliderHandlerMayPutTheValueBack) {
    // A row of the custom night screen: above 20 is locked, the handler sets 20 back.
    Slider* s = nullptr;
    std::vector<float> seen;
    LoadBuilt("UiControls", [&](engine::Scene& sc) {
        s = &sc.Create("S").AddComponent<Slider>();
        s->maxValue = 25;
        s->wholeNumbers = true;
        s->Bind([&](float v) {
            seen.push_back(v);
            // Sets the value again from inside its own notification. The nested call reports 20,
            // which is not above 20, so it goes no deeper. When the outer SetValue(23) returns it
            // must not write 23 back.
            if (v > 20) s->SetValue(20);
        });
    });
    s->SetValue(23);
    EXPECT_EQ(20, s->value());
    EXPECT_EQ((std::vector<float>{23, 20}), seen);
}

TEST_F(UiControls, DraggingASliderFollowsThePointerAndLaysOutTheFill) {
    Slider* s = nullptr;
    engine::RectTransform *fill = nullptr, *handle = nullptr;
    LoadBuilt("UiControls", [&](engine::Scene& sc) {
        // The slider spans x from 100 to 500, so the pointer at 200 is (200 - 100) / 400 = 0.25
        // along, which is 5 of 20. At 900 the share is held at 1, and at 300 it is 0.5.
        engine::GameObject& o = ImageBox(sc, "S", {100, 100, 400, 40});
        s = &o.AddComponent<Slider>();
        s->maxValue = 20;
        s->wholeNumbers = true;
        fill = Box(sc, "Fill", {0, 0, 0, 0}, &o).GetComponent<engine::RectTransform>();
        fill->Stretch();
        handle = Box(sc, "Handle", {0, 0, 20, 40}, &o).GetComponent<engine::RectTransform>();
        s->fillRect = fill;
        s->handleRect = handle;
    });
    Input::PointerMove({200, 120});  // a quarter along
    Input::PointerDown();
    Frames(1);
    EXPECT_EQ(5, s->value());
    Input::PointerMove({900, 120});  // dragged past the end
    Frames(1);
    EXPECT_EQ(20, s->value());
    Input::PointerMove({300, 300});  // half way, far below: x alone counts
    // The move and the release arrive in the same frame, and the last move still has to count
    // before the drag ends.
    Input::PointerUp();
    Frames(1);
    EXPECT_EQ(10, s->value());
    EXPECT_FLOAT_EQ(0.5f, fill->anchorMax.x);
    // The fill is stretched over the slider, so its right anchor alone sets where it ends: 100 +
    // 0.5 * 400 = 300.
    EXPECT_NEAR(300, fill->WorldRect().xMax(), 1e-3f);
    EXPECT_FLOAT_EQ(0.5f, handle->anchorMin.x);
    // Moves after the release drag nothing.
    Input::PointerMove({100, 120});
    Frames(1);
    EXPECT_EQ(10, s->value());

    s->interactable = false;
    // On an enabled slider this would be 0.875 * 20 = 17.5, rounded to 18.
    Tap({450, 120});
    EXPECT_EQ(10, s->value());
}

TEST_F(UiControls, TextChangesAreTracedOnlyWhenTheTextChanges) {
    std::ostringstream trace;
    engine::Text* label = nullptr;
    LoadBuilt("UiControls", [&](engine::Scene& s) {
        label = &s.Create("CameraText").AddComponent<engine::Text>();
        engine::Trace::Open(&trace);
        label->SetText("built");  // the builder's initial text is no change of play
    });
    label->SetText("1-A Stage");
    label->SetText("1-A Stage");
    label->SetText("");
    engine::Trace::Open(nullptr);
    std::vector<nlohmann::json> lines;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        // The trace may hold other kinds of events, so only the text ones are counted.
        if (j["event"] == "text") lines.push_back(j);
    }
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("CameraText", lines[0]["object"]);
    EXPECT_EQ("1-A Stage", lines[0]["text"]);
    EXPECT_EQ("", lines[1]["text"]);
    EXPECT_EQ("", label->text());
}

}  // namespace
