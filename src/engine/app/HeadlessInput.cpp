#include "engine/app/HeadlessInput.h"

#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"

namespace engine::headless {

std::optional<Vec2> ControlPoint(const GameObject& control) {
    return ui::ScreenPointOf(control);
}
bool Reachable(const GameObject& control) {
    return ui::IsPointerTarget(control);
}
void PointerMove(Vec2 canvas) {
    Input::PointerMove(canvas);
}
void PointerDown() {
    Input::PointerDown();
}
void PointerUp() {
    Input::PointerUp();
}
void KeyDown(const std::string& name) {
    Input::KeyDown(name);
}
void KeyUp(const std::string& name) {
    Input::KeyUp(name);
}
bool Screenshot(const std::string& file, bool labelsOnly) {
    return SaveScreenshot(file, labelsOnly ? ScreenshotKind::LabelsOnly : ScreenshotKind::Png);
}

}  // namespace engine::headless
