#pragma once
// Camera2D: how the world is seen on the canvas. The camera's object position is the world point
// shown at the canvas centre; orthographicSize is half the world height shown (the canvas's 1080
// units), so with the default 5 the canvas shows world y from -5 to 5 and x from about -8.9 to 8.9.
// World y points up; canvas y points down.
//
//   scene.Create("Camera").AddComponent<engine::Camera2D>().orthographicSize = 5;
//   engine::Vec2 c = engine::Camera2D::WorldToCanvas(item.position());
//
// The main camera is the first live one; without any, a camera at the origin with size 5 is used.
#include "engine/core/Component.h"

namespace engine {

class Camera2D : public Component {
  public:
    ~Camera2D() override;

    float orthographicSize = 5;
    Color background = Color::Black();

    static Camera2D* main();
    // Canvas units per world unit under the main camera.
    static float CanvasUnitsPerWorldUnit();
    static Vec2 WorldToCanvas(Vec2 world);
    static Vec2 CanvasToWorld(Vec2 canvas);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
