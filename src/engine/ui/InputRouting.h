#pragma once
// Engine-internal: the pointer routing that Input applies and the controls hook into.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui::detail {

void RouteDown(Vec2 canvasPoint);
void RouteUp(Vec2 canvasPoint);
void RouteDrag(Vec2 canvasPoint);
// A receiver on this object went inactive or away: the press in progress on it ends silently.
void DropPressOn(const GameObject* object);
void ForgetPress();

}  // namespace engine::ui::detail
