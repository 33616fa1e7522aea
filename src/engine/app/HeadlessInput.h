#pragma once
// The runner's bridge to the engine's input: where a named control is on the canvas, and feeding
// pointer and key events as a player's hand would.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

namespace headless {
std::optional<Vec2> ControlPoint(const GameObject& control);
// Whether a press at the control's point would reach it (it is shown and nothing covers it).
bool Reachable(const GameObject& control);
void PointerMove(Vec2 canvas);
void PointerDown();
void PointerUp();
void KeyDown(const std::string& name);
void KeyUp(const std::string& name);
// Writes a PNG of the current frame; false (with a log line) when it could not. Labels only: fits
// the frame's labels as the PNG would and writes nothing.
bool Screenshot(const std::string& file, bool labelsOnly);
}  // namespace headless

}  // namespace engine
