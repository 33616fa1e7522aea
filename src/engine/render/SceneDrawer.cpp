#include "engine/render/SceneDrawer.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace engine::render {

SceneDrawer::SceneDrawer(Canvas& canvas) : canvas_(canvas) {}
SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::Draw(Scene* scene) {
    canvas_.BeginFrame(kBackground);
    (void)scene;
    DrawToast();
    canvas_.EndFrame();
}

void SceneDrawer::DrawToast() {
    const float opacity = Platform::toastOpacity();
    if (opacity <= 0) return;
    const Box box{Canvas::kWidth / 2.0f - 160, Canvas::kHeight - 180.0f, 320, 84};
    canvas_.FillRect(box, {0.08f, 0.08f, 0.09f, 0.85f * opacity});
    canvas_.FillRect({box.x, box.y, box.w, 3}, {0.85f, 0.42f, 0.18f, opacity});
    canvas_.DrawText(Platform::toastText(), box,
                     {.fontSize = 40, .align = TextAlign::Center, .color = {0.9f, 0.88f, 0.84f, opacity}});
}

}  // namespace engine::render
