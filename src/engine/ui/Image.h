#pragma once
// Image: a sprite drawn into its object's RectTransform, tinted by a colour, optionally filled only
// in part (gauges, timers).
//
//   auto& gauge = obj.AddComponent<engine::Image>();
//   gauge.sprite = resources.sprite; gauge.fillMethod = engine::FillMethod::Vertical;
//   gauge.fillOrigin = engine::FillOrigin::Bottom;
//   gauge.fillAmount = 0.25f;                       // the bottom quarter shows
//   gauge.raycastTarget = false;                    // the pointer passes through it
//
// An image without a sprite draws a plain rectangle in its colour. With preserveAspect the sprite
// keeps its proportions, fitted inside the rect and centred (ContentSize). A renderer draws it with
// DisplayColor, which includes the tint of a button, toggle or slider on the same object.
#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal fills start at Left or Right, vertical ones at Bottom or Top; a radial fill starts
// pointing to any of the four and runs clockwise unless fillClockwise is false.
enum class FillOrigin { Left, Right, Bottom, Top };

class Image : public Component {
  public:
    SpriteRef sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;  // 0..1; values outside are read as clamped
    bool raycastTarget = true;
    bool preserveAspect = false;

    float clampedFill() const { return fillAmount < 0 ? 0 : fillAmount > 1 ? 1 : fillAmount; }

    // The part of the image that shows for a horizontal or vertical fill, as fractions of the
    // image (0..1, y down): crop the sprite's source and the destination alike. The whole image for
    // other methods.
    Rect LinearFillFraction() const;
    // The drawn size in the rect's local units: the rect, or the sprite fitted inside it.
    Vec2 ContentSize() const;
    // Sets the rect's size to the sprite's natural size.
    void SetNativeSize();
    // color times the tint of a Selectable control on the same object.
    Color DisplayColor() const;
};

}  // namespace engine
