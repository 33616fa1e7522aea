#include "engine/app/HeadlessInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::headless {

std::optional<Vec2> ControlPoint(const GameObject& control) { return control.position(); }
void PointerMove(Vec2) {}
void PointerDown() {}
void PointerUp() {}
void KeyDown(const std::string&) {}
void KeyUp(const std::string&) {}
bool Screenshot(const std::string& file) {
    Log::Warning("screenshot {}: this build draws no frames yet", file);
    return false;
}

}  // namespace engine::headless
