/*
 * Maps points between world and canvas through the camera at the front of a shared list, which
 * cameras join when enabled and leave when disabled. Current reads that camera afresh on each
 * call, so moving it takes effect at once.
 */
#include "engine/sprites/Camera2D.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {
std::vector<Camera2D*>& Cameras() {
    static std::vector<Camera2D*> cameras;
    return cameras;
}
struct View {
    Vec2 center;
    float perUnit;
};
View Current() {
    Camera2D* cam = Camera2D::main();
    // Size 5 gives 540 / 5 = 108 canvas units per world unit; a zero or negative size falls back
    // to 5, so CanvasToWorld never divides by zero for it.
    const float size = cam && cam->orthographicSize > 0 ? cam->orthographicSize : 5.0f;
    return {cam ? cam->gameObject().position() : Vec2{}, (kCanvasHeight / 2) / size};
}
}  // namespace

Camera2D::~Camera2D() {
    std::erase(Cameras(), this);
}
void Camera2D::OnEnable() {
    // A camera enabled again joins at the back, so another may stay main.
    Cameras().push_back(this);
}
void Camera2D::OnDisable() {
    std::erase(Cameras(), this);
}

Camera2D* Camera2D::main() {
    return Cameras().empty() ? nullptr : Cameras().front();
}

float Camera2D::CanvasUnitsPerWorldUnit() {
    return Current().perUnit;
}

Vec2 Camera2D::WorldToCanvas(Vec2 w) {
    const View v = Current();
    return {kCanvasWidth / 2 + (w.x - v.center.x) * v.perUnit,
            kCanvasHeight / 2 - (w.y - v.center.y) * v.perUnit};
}

Vec2 Camera2D::CanvasToWorld(Vec2 c) {
    const View v = Current();
    return {v.center.x + (c.x - kCanvasWidth / 2) / v.perUnit,
            v.center.y - (c.y - kCanvasHeight / 2) / v.perUnit};
}

}  // namespace engine
