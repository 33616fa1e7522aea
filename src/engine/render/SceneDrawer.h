#pragma once
// Draws a whole frame of the current scene on a Canvas: world sprites, then the user interface in
// tree order (later siblings on top), then overlays (a cutscene that is playing, the "Copied" note).
// The window and the screenshot path both draw through it, so what a screenshot shows is what the
// window shows.
//
//   SceneDrawer drawer(canvas);
//   drawer.Draw(SceneManager::Current());   // clears, draws, leaves presenting to the caller
//
// Drawing reads the scene and never changes it, and it draws no engine random numbers (its own noise
// and flicker follow the frame count), so a run's trace is the same with or without drawing.
#include "engine/render/Canvas.h"

namespace engine {
class Scene;
}

namespace engine::render {

class SceneDrawer {
  public:
    explicit SceneDrawer(Canvas& canvas);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    void Draw(Scene* scene);
    Canvas& canvas() { return canvas_; }

    static constexpr Color kBackground{0.03f, 0.03f, 0.035f, 1};

  private:
    void DrawToast();

    Canvas& canvas_;
};

}  // namespace engine::render
