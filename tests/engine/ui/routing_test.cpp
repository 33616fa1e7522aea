/*
 * Checks which object a press, release or click reaches, and what happens when that object is
 * covered, disabled, hidden or destroyed meanwhile. Input calls such as PointerDown, PointerUp and
 * KeyDown are queued and handled in order when the next frame starts, so a test calls Frames
 * before it looks at the result. A press picks a target, which is remembered until the release; a
 * click needs both on the same control. The later tests cover the helpers for screen points and
 * the key, focus and screen size state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Input;
using engine::PointerHandler;
using engine::Vec2;

// Buttons made here record their clicks by name in one shared list, so its order is the order in
// which the clicks arrived. The handlers hold a pointer to the fixture, which outlives the test
// body.
class UiRouting : public uitest::UiTest {
  protected:
    // A button with an image at a rect; every click appends its name to clicks.
    Button& MakeButton(engine::Scene& s, const std::string& name, engine::Rect r,
                       GameObject* parent = nullptr) {
        GameObject& o = ImageBox(s, name, r, parent);
        auto& b = o.AddComponent<Button>();
        b.Bind([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(UiRouting, ThePressGoesToTheTopmostControl) {
    // Back and Front overlap on (150..200); Front is the later sibling. Inner is a child of Back
    // and so above Back, but below the later sibling Front.
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        Button& back = MakeButton(s, "Back", {0, 0, 200, 200});
        MakeButton(s, "Inner", {100, 100, 100, 100}, &back.gameObject());
        MakeButton(s, "Front", {150, 150, 200, 200});
    });
    struct Case {
        Vec2 at;
        const char* want;
    };
    // (120, 120) lies in Back and Inner. (175, 175) lies in all three, and Front wins there
    // because a later sibling is above an earlier one together with its children.
    const Case cases[] = {
        {{50, 50}, "Back"}, {{120, 120}, "Inner"}, {{175, 175}, "Front"}, {{300, 300}, "Front"}};
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.at);
        // Exactly one click: the controls underneath must not receive it as well. Stopping here
        // also protects the index below.
        ASSERT_EQ(1u, clicks.size()) << c.want;
        EXPECT_EQ(c.want, clicks[0]);
    }
    clicks.clear();
    Tap({1000, 1000});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiRouting, InactiveObjectsAndTransparentImagesLetThePressThrough) {
    GameObject *cover = nullptr, *overlay = nullptr;
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        MakeButton(s, "Under", {0, 0, 200, 200});
        cover = &MakeButton(s, "Cover", {0, 0, 200, 200}).gameObject();
        overlay = &ImageBox(s, "Overlay", {0, 0, 200, 200});
    });
    // A plain image on top swallows the press: nothing clicks.
    Tap({100, 100});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(overlay, engine::ui::RaycastAt({100, 100}));
    // The two queries differ here: the raycast finds the topmost image, but neither it nor a
    // parent of it takes presses, and the search does not go on to the buttons below.
    EXPECT_EQ(nullptr, engine::ui::PressTargetAt({100, 100}));

    // The overlay is still drawn but no longer hit, so the press reaches the next object down.
    overlay->GetComponent<engine::Image>()->raycastTarget = false;
    Tap({100, 100});
    EXPECT_EQ(std::vector<std::string>{"Cover"}, clicks);

    cover->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ((std::vector<std::string>{"Cover", "Under"}), clicks);
}

TEST_F(UiRouting, ALabelInsideAButtonPressesTheButton) {
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        Button& b = MakeButton(s, "Start", {0, 0, 300, 100});
        GameObject& label = Box(s, "Label", {0, 0, 300, 100}, &b.gameObject());
        // Makes the text itself the topmost hit, so the press has to climb from the label to its
        // parent button.
        label.AddComponent<engine::Text>("Start").raycastTarget = true;
    });
    Tap({150, 50});
    EXPECT_EQ(std::vector<std::string>{"Start"}, clicks);
}

TEST_F(UiRouting, ClickNeedsDownAndUpOnTheSameControl) {
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        MakeButton(s, "A", {0, 0, 100, 100});
        MakeButton(s, "B", {200, 0, 100, 100});
    });
    // Down on A, up on B: neither clicks.
    Input::PointerMove({50, 50});
    Input::PointerDown();
    Frames(1);
    Input::PointerMove({250, 50});
    Input::PointerUp();
    Frames(1);
    EXPECT_TRUE(clicks.empty());

    // Down on A, wander off and come back before the up: a click.
    Input::PointerMove({50, 50});
    Input::PointerDown();
    // Queued in the same frame as the down before it. The press has to be judged where the pointer
    // was at that moment, (50, 50), and not at the latest position, where there is no control.
    Input::PointerMove({500, 500});
    Frames(1);
    Input::PointerMove({60, 60});
    Input::PointerUp();
    Frames(1);
    EXPECT_EQ(std::vector<std::string>{"A"}, clicks);
}

TEST_F(UiRouting, ANonInteractableButtonSwallowsButDoesNotClick) {
    Button* front = nullptr;
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        MakeButton(s, "Under", {0, 0, 100, 100});
        front = &MakeButton(s, "Front", {0, 0, 100, 100});
        front->interactable = false;
    });
    Tap({50, 50});
    // Under lies at the same place and stays silent too: the disabled button in front still takes
    // the press.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(engine::SelectionState::Disabled, front->state());
    // The disabled look reaches the button's image as its display colour.
    EXPECT_EQ(front->disabledColor, front->GetComponent<engine::Image>()->DisplayColor());

    front->interactable = true;
    Input::PointerMove({50, 50});
    Input::PointerDown();
    Frames(1);
    EXPECT_EQ(engine::SelectionState::Pressed, front->state());
    Input::PointerUp();
    Frames(1);
    EXPECT_EQ(engine::SelectionState::Normal, front->state());
    EXPECT_EQ(std::vector<std::string>{"Front"}, clicks);
}

TEST_F(UiRouting, AHoldButtonGetsDownThenUpWhereverTheUpHappens) {
    std::vector<std::string> events;
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        auto& h = ImageBox(s, "Wind", {0, 0, 100, 100}).AddComponent<PointerHandler>();
        h.BindDown([&](const engine::PointerEventData& d) {
            events.push_back("down");
            // The event data names the object that took the press, here the one holding the
            // handler.
            EXPECT_EQ(d.pointerPress, &h.gameObject());
        });
        h.BindUp([&](const engine::PointerEventData&) { events.push_back("up"); });
        h.BindClick([&](const engine::PointerEventData&) { events.push_back("click"); });
    });
    Input::PointerMove({50, 50});
    Input::PointerDown();
    Frames(1);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    Frames(30);  // held for half a second: no repeats
    EXPECT_FALSE(Input::pointerPressedThisFrame());
    EXPECT_EQ(std::vector<std::string>{"down"}, events);
    // The release far away still goes to the control that was pressed, so a hold button learns
    // that it was let go. No click follows, because the pointer is no longer on it.
    Input::PointerMove({900, 900});
    Input::PointerUp();
    Frames(1);
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_EQ((std::vector<std::string>{"down", "up"}), events);
    Tap({10, 10});
    // In a full tap the up is reported before the click.
    EXPECT_EQ((std::vector<std::string>{"down", "up", "down", "up", "click"}), events);
}

TEST_F(UiRouting, APressOnAControlThatGoesAwayEndsSilently) {
    int ups = 0;
    GameObject* held = nullptr;
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        held = &ImageBox(s, "Held", {0, 0, 100, 100});
        held->AddComponent<PointerHandler>().BindUp([&](const engine::PointerEventData&) { ++ups; });
    });
    // Deactivated while held: no up and no click afterwards.
    Input::PointerMove({50, 50});
    Input::PointerDown();
    Frames(1);
    held->SetActive(false);
    // The press is dropped inside SetActive, with no frame in between, so the release queued next
    // finds nobody to tell.
    EXPECT_EQ(nullptr, engine::ui::CurrentPress());
    Input::PointerUp();
    Frames(1);
    EXPECT_EQ(0, ups);

    // Destroyed while held: the routing forgets it before its memory goes.
    held->SetActive(true);
    // The pointer has not moved since the first press, so this one lands on the object again.
    Input::PointerDown();
    Frames(1);
    EXPECT_EQ(held, engine::ui::CurrentPress());
    engine::Destroy(*held);
    // Destroy takes effect at the end of this frame; until then the object is still the current
    // press.
    Frames(1);
    EXPECT_EQ(nullptr, engine::ui::CurrentPress());
    Input::PointerUp();
    Frames(1);
    EXPECT_EQ(0, ups);
}

TEST_F(UiRouting, AClickHandlerMayDestroyOrHideItsOwnButton) {
    GameObject* other = nullptr;
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        Button& close = MakeButton(s, "Close", {0, 0, 100, 100});
        // A second handler beside the one from MakeButton: the name is still recorded, and the
        // button hides itself while its own click is being delivered.
        close.Bind([&close] { close.gameObject().SetActive(false); });
        Button& gone = MakeButton(s, "Gone", {200, 0, 100, 100});
        // Destroying from within the click is possible because the object lives on until the end
        // of the frame, so the running handler keeps valid data.
        gone.Bind([&gone] { engine::Destroy(gone.gameObject()); });
        other = &MakeButton(s, "Other", {400, 0, 100, 100}).gameObject();
    });
    Tap({50, 50});
    Tap({250, 50});
    Tap({250, 50});  // destroyed at the end of the previous frame: nothing there now
    Tap({450, 50});
    EXPECT_EQ((std::vector<std::string>{"Close", "Gone", "Other"}), clicks);
    EXPECT_EQ(nullptr, engine::SceneManager::Current()->Find("Gone"));
    EXPECT_TRUE(engine::ui::IsPointerTarget(*other));
}

TEST_F(UiRouting, ScreenPointAndPointerTargetForTheHeadlessRunner) {
    GameObject *covered = nullptr, *free = nullptr, *plain = nullptr, *label = nullptr;
    LoadBuilt("UiRouting", [&](engine::Scene& s) {
        covered = &MakeButton(s, "Covered", {0, 0, 100, 100}).gameObject();
        ImageBox(s, "Curtain", {0, 0, 100, 100});
        free = &MakeButton(s, "Free", {200, 100, 100, 50}).gameObject();
        // The label fills Free and so lies over the point probed for it, yet Free must still count
        // as the target.
        label = &Box(s, "Label", {0, 0, 100, 50}, free);
        plain = &s.Create("Plain");
    });
    // The middle of the rect: 200 + 100 / 2 = 250 and 100 + 50 / 2 = 125. An object without a
    // rect, such as Plain, has no such point.
    EXPECT_EQ(Vec2(250, 125), *engine::ui::ScreenPointOf(*free));
    EXPECT_FALSE(engine::ui::ScreenPointOf(*plain).has_value());
    EXPECT_TRUE(engine::ui::IsPointerTarget(*free));
    // Covered is active and enabled, but the curtain's image is hit first at its centre.
    EXPECT_FALSE(engine::ui::IsPointerTarget(*covered));
    EXPECT_FALSE(engine::ui::IsPointerTarget(*label));  // not a control itself
    free->SetActive(false);
    EXPECT_FALSE(engine::ui::IsPointerTarget(*free));
}

TEST_F(UiRouting, KeysHaveHeldAndThisFrameStates) {
    Input::KeyDown("Space");
    Input::KeyDown("Space");               // a repeat while held is no new press
    EXPECT_FALSE(Input::GetKey("Space"));  // queued until the frame starts
    Frames(1);
    EXPECT_TRUE(Input::GetKey("Space"));
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    // Key names are matched with their case.
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Frames(1);
    // Held goes on for as long as the key is down, while the down edge lasts a single frame.
    EXPECT_TRUE(Input::GetKey("Space"));
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    Input::KeyUp("Space");
    Frames(1);
    EXPECT_FALSE(Input::GetKey("Space"));
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    // Down and up between two frames: both edges in one frame.
    Input::KeyDown("Escape");
    // Both edges are kept, although the key is up again when the frame starts. Otherwise a tap
    // shorter than a frame would be lost.
    Input::KeyUp("Escape");
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    Input::KeyUp("F11");  // never down: nothing
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp("F11"));
}

TEST_F(UiRouting, FocusChangesAreRaisedOncePerChange) {
    std::vector<bool> seen;
    auto sub = Input::focusChanged.Subscribe([&](bool f) { seen.push_back(f); });
    Input::SetFocus(false);
    // The same state again, so no second event is raised; only the two real changes end up in
    // seen.
    Input::SetFocus(false);
    Frames(1);
    EXPECT_FALSE(Input::hasFocus());
    Input::SetFocus(true);
    Frames(1);
    EXPECT_EQ((std::vector<bool>{false, true}), seen);
}

TEST_F(UiRouting, ScreenSizeInPixelsAndCanvasUnits) {
    // A phone held sideways, 2400 × 1080: the canvas is centred with 240-pixel bars.
    Input::SetScreenSize(2400, 1080);
    EXPECT_EQ(2400, Input::screenPixelWidth());
    // The scale is 1 here, so the full screen is 2400 canvas units wide, bars included, although
    // the canvas itself is 1920. Pixel 1200 is canvas 1200 - 240 = 960.
    EXPECT_FLOAT_EQ(2400, Input::screenCanvasWidth());
    Input::PointerMove(Input::PixelsToCanvas({1200, 540}));
    Frames(1);
    EXPECT_EQ(Vec2(960, 540), Input::pointerPosition());
    EXPECT_EQ(Vec2(1200, 540), Input::pointerPixelPosition());
    Input::SetScreenSize(960, 540);
    // Half the size in both directions gives scale 0.5 and no bars: 960 / 0.5 = 1920. The pointer
    // keeps its canvas position (960, 540), so its pixel position becomes (480, 270) without a new
    // move or a frame.
    EXPECT_FLOAT_EQ(1920, Input::screenCanvasWidth());
    EXPECT_EQ(Vec2(480, 270), Input::pointerPixelPosition());
}

}  // namespace
