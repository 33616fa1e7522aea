#pragma once
// SceneKit: the few shapes every scene builder makes, so that builders read as layouts.
// Positions are canvas units (1920 × 1080, origin top-left, y down); `at` is where the object's
// centre sits, measured from the parent rect's top-left corner.
//
//   using namespace scenekit;
//   auto& panel = Panel(scene, "CameraPanel", nullptr, {960, 540}, {1920, 1080}, Shade(0.05f, 0.9f));
//   Label(scene, "TimeText", &panel, "12:00 AM", {1760, 60}, {300, 80}, 48);
//   Button(scene, "CameraToggle", &panel, "Cameras", {960, 1020}, {600, 80}, [&] { ... });
//   Picture(scene, "Office", nullptr, "Images/Office/office", {960, 540}, {1920, 1080});
//   Fill(scene, "Hidden", nullptr);           // a full-canvas group
//
// A room's plan is data beside the art it places: a `Spot` is where a thing stands and how big it is,
// an `Art` a picture with its spot, so a builder reads as a list of what stands where.
//
//   constexpr Art kDesk{"Images/Office/desk", {960, 955}, {1920, 250}};
//   Still(scene, "Desk", &office, kDesk);     // a picture the pointer passes through
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenekit {

// Where a thing stands: its centre in the parent rect, and its size.
struct Spot {
    engine::Vec2 at, size;
};
// A picture (by resource path) and where it stands.
struct Art {
    std::string_view sprite;
    engine::Vec2 at, size;
};
// The whole canvas.
inline constexpr Spot kWholeScreen{{960, 540}, {1920, 1080}};

// A grey of the given lightness and alpha, and the one warm accent the art guide allows for danger.
engine::Color Shade(float lightness, float alpha = 1.0f);
engine::Color Danger(float alpha = 1.0f);

// A rect placed by its centre in the parent rect.
engine::RectTransform& Place(engine::GameObject& object, engine::Vec2 at, engine::Vec2 size);
// A rect that covers its parent rect.
engine::RectTransform& Cover(engine::GameObject& object);

// An object covering its parent, with nothing drawn: a group to show and hide together.
engine::GameObject& Fill(engine::Scene& scene, std::string name, engine::GameObject* parent);
// A flat coloured rectangle.
engine::GameObject& Panel(engine::Scene& scene, std::string name, engine::GameObject* parent, engine::Vec2 at,
                          engine::Vec2 size, engine::Color color);
// A picture by resource path ("Images/Office/office"); a missing picture draws nothing.
engine::GameObject& Picture(engine::Scene& scene, std::string name, engine::GameObject* parent,
                            std::string_view sprite, engine::Vec2 at, engine::Vec2 size);
// A picture that the pointer passes through to what is under it: furniture, light, a figure.
engine::GameObject& Still(engine::Scene& scene, std::string name, engine::GameObject* parent, const Art& art);
// A text label.
engine::Text& Label(engine::Scene& scene, std::string name, engine::GameObject* parent, std::string text,
                    engine::Vec2 at, engine::Vec2 size, float fontSize,
                    engine::TextAlignment alignment = engine::TextAlignment::Center);
// A button: a panel that looks pressable, with a centred label child named "Label".
engine::Button& Button(engine::Scene& scene, std::string name, engine::GameObject* parent, std::string label,
                       engine::Vec2 at, engine::Vec2 size, std::function<void()> onClick = {});
// The label a Button was made with.
engine::Text& LabelOf(engine::Button& button);
// A click shows the group while it is hidden and hides it while it is shown.
void ShowsAndHides(engine::Button& button, engine::GameObject& group);

}  // namespace scenekit
