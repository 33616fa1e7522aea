#pragma once
// RectTransform: where a control sits on the 1920 × 1080 canvas (origin top-left, y down).
//
//   auto& rt = panel.AddComponent<engine::RectTransform>();
//   rt.anchorMin = {0, 0}; rt.anchorMax = {1, 0};     // stretch along the parent's top edge
//   rt.pivot = {0.5f, 0};                              // the pivot sits on the rect's top edge
//   rt.anchoredPosition = {0, 20};                     // 20 units below the anchor line
//   rt.sizeDelta = {-40, 120};                         // 40 narrower than the parent, 120 tall
//   engine::Rect r = rt.WorldRect();                  // on the canvas, scales applied
//   rt.Contains(engine::Input::pointerPosition());
//
// Anchors are fractions (0..1) of the parent rect, measured from its top-left corner. The parent rect
// is that of the nearest ancestor carrying a RectTransform (plain objects in between are transparent
// groups), or the whole canvas when there is none. The rect's size is the distance between the
// anchors plus sizeDelta; anchoredPosition is the offset of the pivot from the pivot's point between
// the anchors. Scale and rotation are the object's own transform.localScale and
// transform.localRotation (degrees, counter-clockwise on screen), shared with world objects so that
// one tween or one write serves both; they apply about the pivot and carry over to the children.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace engine {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    Vec2& localScale() const { return gameObject().transform.localScale; }
    float& localRotation() const { return gameObject().transform.localRotation; }

    // Layout shorthands.
    RectTransform& SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
        return *this;
    }
    RectTransform& SetAnchor(Vec2 anchor) { return SetAnchors(anchor, anchor); }
    // Fills the parent rect exactly.
    RectTransform& Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {};
        sizeDelta = {};
        return *this;
    }

    // The parent rect (or the canvas), its own size, unscaled.
    RectTransform* parentRect() const;
    Vec2 size() const;
    // Its rect in its own unscaled, unrotated units, relative to the pivot (the pivot is (0, 0)).
    Rect localRect() const;

    // Canvas-space views. WorldRect is the axis-aligned bounds of the four corners, which is the rect
    // itself when nothing in the chain is rotated.
    Rect WorldRect() const;
    std::array<Vec2, 4> WorldCorners() const;  // top-left, top-right, bottom-right, bottom-left
    Vec2 Center() const;
    Vec2 WorldPivot() const;
    Vec2 WorldScale() const;
    float WorldRotation() const;
    // Hit test of a canvas point, exact under rotation; edges included.
    bool Contains(Vec2 canvasPoint) const;

    // The pivot's canvas position (what tweens of a "world position" move for a control).
    Vec2 position() const { return WorldPivot(); }
    void SetPosition(Vec2 canvasPoint);

    // Canvas point <-> the rect's local units (pivot at the origin).
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 canvasPoint) const;
};

}  // namespace engine
