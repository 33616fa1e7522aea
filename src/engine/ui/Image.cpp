/*
 * Derives the visible fraction, drawn size and final colour of an image afresh on each call, from
 * its fields and the RectTransform and Selectable beside it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

Rect Image::LinearFillFraction() const {
    const float f = clampedFill();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == FillOrigin::Right ? Rect{1 - f, 0, f, 1} : Rect{0, 0, f, 1};
        case FillMethod::Vertical:
            // With fillAmount 0.25 this gives {0, 0.75, 1, 0.25}. Every origin but Top, the
            // default Left included, fills from the bottom.
            return fillOrigin == FillOrigin::Top ? Rect{0, 0, 1, f} : Rect{0, 1 - f, 1, f};
        default:
            return {0, 0, 1, 1};
    }
}

Vec2 Image::ContentSize() const {
    const auto* rt = GetComponent<RectTransform>();
    const Vec2 box = rt ? rt->size() : Vec2{sprite ? sprite->width : 0, sprite ? sprite->height : 0};
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || box.x <= 0 || box.y <= 0)
        return box;
    const float sx = box.x / sprite->width, sy = box.y / sprite->height;
    // The smaller ratio fits both axes: a 100 × 50 sprite in a 200 × 200 box takes 2, not 4, and
    // is drawn 200 × 100.
    const float s = sx < sy ? sx : sy;
    return {sprite->width * s, sprite->height * s};
}

void Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !sprite) return;
    // The anchors' share of the size stays; sizeDelta takes up the rest.
    rt->sizeDelta = rt->sizeDelta + Vec2{sprite->width, sprite->height} - rt->size();
}

Color Image::DisplayColor() const {
    const auto* s = GetComponent<Selectable>();
    if (!s || !s->enabled()) return color;
    const Color t = s->CurrentTint();
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

}  // namespace engine
