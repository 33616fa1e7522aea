/*
 * Lays rects out by walking up to the nearest ancestor that has one, and to the canvas itself when
 * there is none. Sizes resolve first, parent before child; each pivot is then placed in its
 * parent's local rect, and the affine maps are multiplied from the root down. Nothing is cached,
 * so a change to an anchor, parent or transform shows in the next call, and each call costs a walk
 * over the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// p' = (a·x + c·y + tx, b·x + d·y + ty)
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right-hand map is applied first: (m * o).Apply(p) equals m.Apply(o.Apply(p)).
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Inverse(Vec2 p) const {
        const float det = a * d - b * c;
        // A scale of 0 flattens the map and leaves nothing to invert; callers get a default point
        // instead of a division by zero.
        if (det == 0) return {};
        const float x = p.x - tx, y = p.y - ty;
        return {(d * x - c * y) / det, (-b * x + a * y) / det};
    }
};

Affine Translate(Vec2 t) {
    return {1, 0, 0, 1, t.x, t.y};
}
Affine Scale(Vec2 s) {
    return {s.x, 0, 0, s.y, 0, 0};
}
// Counter-clockwise on screen in a y-down space: (1, 0) turned by 90° becomes (0, -1).
Affine RotateCcw(float degrees) {
    if (degrees == 0) return {};
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, sn, cs, 0, 0};
}

struct Frame {
    Affine toCanvas;  // own local units (pivot at origin) -> canvas
    Rect local;
};

Rect ParentLocalRect(const RectTransform* parent) {
    if (!parent) return {0, 0, kCanvasWidth, kCanvasHeight};
    return parent->localRect();
}

Affine ParentToCanvas(const RectTransform& rt);

// Where the pivot sits in the parent's local units.
Vec2 PivotInParent(const RectTransform& rt, const Rect& parent) {
    // The anchors span a box in the parent, and pivot picks the point in it that anchoredPosition
    // starts from. Under the canvas, with both anchors at 0.5 and anchoredPosition (0, 40), the
    // pivot lands on (960, 580).
    const Vec2 lo = parent.min() + parent.size() * rt.anchorMin;
    const Vec2 hi = parent.min() + parent.size() * rt.anchorMax;
    return lo + (hi - lo) * rt.pivot + rt.anchoredPosition;
}

Affine LocalToCanvas(const RectTransform& rt) {
    const RectTransform* parent = rt.parentRect();
    const Vec2 p = PivotInParent(rt, ParentLocalRect(parent));
    const Transform& t = rt.gameObject().transform;
    // Read from right to left: scale and rotation act while the pivot is still the origin, so both
    // happen around it; only then is it moved into place.
    return ParentToCanvas(rt) * Translate(p) * RotateCcw(t.localRotation) * Scale(t.localScale);
}

Affine ParentToCanvas(const RectTransform& rt) {
    const RectTransform* parent = rt.parentRect();
    return parent ? LocalToCanvas(*parent) : Affine{};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    // Ancestors without a RectTransform are passed over, and their own transform has no part in
    // the layout.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Vec2 RectTransform::size() const {
    const Rect parent = ParentLocalRect(parentRect());
    // With anchors 0 to 1 under the canvas, a sizeDelta of (-40, -40) gives 1880 × 1040; with
    // equal anchors sizeDelta is the whole size.
    return parent.size() * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::localRect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const Affine m = LocalToCanvas(*this);
    const Rect r = localRect();
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMin(), r.yMax()})};
}

Rect RectTransform::WorldRect() const {
    // The upright box around the turned corners: a 200 × 100 rect rotated by 90° gives 100 × 200.
    const auto c = WorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::Center() const {
    return TransformPoint(localRect().Center());
}
Vec2 RectTransform::WorldPivot() const {
    return TransformPoint({0, 0});
}

Vec2 RectTransform::WorldScale() const {
    Vec2 s = gameObject().transform.localScale;
    for (const RectTransform* p = parentRect(); p; p = p->parentRect())
        s = s * p->gameObject().transform.localScale;
    return s;
}

float RectTransform::WorldRotation() const {
    float r = gameObject().transform.localRotation;
    for (const RectTransform* p = parentRect(); p; p = p->parentRect())
        r += p->gameObject().transform.localRotation;
    return r;
}

bool RectTransform::Contains(Vec2 canvasPoint) const {
    const Vec2 s = WorldScale();
    // Without an inverse, each canvas point would map to the same local point, which may lie
    // inside the rect.
    if (s.x == 0 || s.y == 0) return false;
    return localRect().Contains(InverseTransformPoint(canvasPoint));
}

void RectTransform::SetPosition(Vec2 canvasPoint) {
    const Vec2 target = ParentToCanvas(*this).Inverse(canvasPoint);
    const Vec2 now = PivotInParent(*this, ParentLocalRect(parentRect()));
    // Both points are in the parent's units, so adding their difference moves the pivot there and
    // leaves anchors and size alone.
    anchoredPosition += target - now;
}

Vec2 RectTransform::TransformPoint(Vec2 local) const {
    return LocalToCanvas(*this).Apply(local);
}
Vec2 RectTransform::InverseTransformPoint(Vec2 canvasPoint) const {
    return LocalToCanvas(*this).Inverse(canvasPoint);
}

}  // namespace engine
