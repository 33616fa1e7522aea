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
// A text label.
engine::Text& Label(engine::Scene& scene, std::string name, engine::GameObject* parent, std::string text,
                    engine::Vec2 at, engine::Vec2 size, float fontSize,
                    engine::TextAlignment alignment = engine::TextAlignment::Center);
// A button: a panel that looks pressable, with a centred label child named "Label".
engine::Button& Button(engine::Scene& scene, std::string name, engine::GameObject* parent, std::string label,
                       engine::Vec2 at, engine::Vec2 size, std::function<void()> onClick = {});

}  // namespace scenekit
