#pragma once
// The UI's frame systems and the pointer routing that the headless runner and tests use.
//
//   engine::ui::InstallUiSystems();                 // once at start-up; calling it again does nothing
//   auto p = engine::ui::ScreenPointOf(*button);    // the centre of its rect, in canvas units
//   if (engine::ui::IsPointerTarget(*button)) { Input::PointerMove(*p); Input::PointerDown(); ... }
//
// InstallUiSystems registers the input stage (Input::ApplyQueued with pointer routing); the tweens
// and contacts, in the layers above, register their own stages (engine::InstallSystems does all).
//
// Routing. The hit is the topmost raycast target under the pointer: the scene tree is searched so
// that later siblings and deeper children lie on top; only active, not destroyed objects with a
// RectTransform count. A raycast target is an object with a live Image or Text whose raycastTarget
// is set, or, when it has no Image, a live PointerReceiver (a control with no picture). From the hit,
// the press goes to the nearest object (the hit itself or an ancestor) with a live PointerReceiver;
// a hit with none swallows the press. Down goes to that object's receivers; up goes to the object
// that took the down, wherever the pointer is then; a click follows when the up's target is the
// same object. While held, pointer moves are sent as drags to the pressed object.
#include <optional>

#include "engine/core/GameObject.h"

namespace engine::ui {

void InstallUiSystems();

// A component that places its object in the world rather than on the canvas (a sprite, a collider):
// it says where the main camera shows the object, so that the pointer can aim at it.
class WorldPlaced {
  public:
    virtual ~WorldPlaced() = default;
    virtual Vec2 CanvasPoint() const = 0;
};

// The topmost raycast target at a canvas point in the current scene, or null.
GameObject* RaycastAt(Vec2 canvasPoint);
// The object a press at that point would go to, or null when nothing or only a plain image is hit.
GameObject* PressTargetAt(Vec2 canvasPoint);
// The object that took the press in progress, or null.
GameObject* CurrentPress();
// The object that took a press in this frame's input, even one already released, or null.
GameObject* PressedThisFrame();

// Where to point at an object: the centre of its rect; for a world object, its position seen by the
// main 2D camera; nullopt for an object with neither a RectTransform nor a renderer or collider.
std::optional<Vec2> ScreenPointOf(const GameObject& object);
// Whether a press at ScreenPointOf(object) would reach the object: it is active and takes presses,
// and nothing else covers that point.
bool IsPointerTarget(const GameObject& object);

}  // namespace engine::ui
