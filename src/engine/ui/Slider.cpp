/*
 * Turns values from code and positions from the pointer into one stored number, then lays out the
 * fill and handle from it. A press or drag is projected onto the slider's direction as a fraction,
 * mapped onto the range and passed to Set, where the setters meet. Set constrains the value,
 * stores it, moves the visuals and then raises the event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

// Bounds given in reverse order are sorted first, and NaN becomes the lower one. Rounding follows
// clamping: with 0..25 and whole numbers, 23.4 gives 23 and 30 gives 25.
float Slider::Constrain(float v) const {
    const float lo = minValue < maxValue ? minValue : maxValue;
    const float hi = minValue < maxValue ? maxValue : minValue;
    if (std::isnan(v)) v = lo;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    const float t = (value() - minValue) / (maxValue - minValue);
    return t < 0 ? 0 : t > 1 ? 1 : t;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue, maxValue, t < 0 ? 0 : t > 1 ? 1 : t));
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Constrain(v);
    // Compared with the value as the current range reads it, so a stored number that a later range
    // change had already clamped is rewritten without an event.
    if (v == value()) {
        value_ = v;
        return;
    }
    // Stored before the event, so a handler that sets the value again starts from the new one.
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(v);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    // Canvas anchors run top to bottom, so "bottom to top" grows from anchor 1 towards 0.
    const bool fromHigh =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
    // With BottomToTop at 0.25, along is 0.75 and the fill spans anchors 0.75 to 1, the lowest
    // quarter.
    const float along = fromHigh ? 1 - t : t;
    auto set = [vertical](Vec2& v, float x) { (vertical ? v.y : v.x) = x; };
    if (fillRect) {
        if (fromHigh) {
            set(fillRect->anchorMin, along);
            set(fillRect->anchorMax, 1);
        } else {
            set(fillRect->anchorMin, 0);
            set(fillRect->anchorMax, along);
        }
    }
    if (handleRect) {
        set(handleRect->anchorMin, along);
        set(handleRect->anchorMax, along);
    }
}

void Slider::FollowPointer(Vec2 canvasPoint) {
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->localRect();
    const Vec2 p = rt->InverseTransformPoint(canvasPoint);
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::PointerDown(const PointerEventData& d) {
    Selectable::PointerDown(d);
    if (interactable) FollowPointer(d.position);
}

void Slider::PointerDrag(const PointerEventData& d) {
    if (interactable) FollowPointer(d.position);
}

}  // namespace engine
