#pragma once
// Where an arrow key (a pad's d-pad) takes the focus among the controls on the canvas.
//
//   std::vector<engine::Rect> controls = ...;               // where each control is
//   int next = engine::ui::NextInDirection(controls[focused], controls, {1, 0});   // Right; -1: stay
//
// A control is ahead when its centre lies beyond the focused one's far edge in that direction.
// The lane first: a control ahead whose extent across the move overlaps the focused one's (the row
// for Left and Right, the column for Up and Down), the nearest of those. With nothing in the lane,
// the nearest control that lies wholly ahead and is off the lane by no more than the focused one's
// own width (for Up and Down) or height (for Left and Right), so that Down from the end of a row
// finds the next row's end, while Left from the first button of a row does not jump to a row far
// above. With none of those either, the focus stays. A control at the same place as `from` (the
// focused one itself) is never chosen.
#include <span>

#include "engine/ui/Canvas.h"

namespace engine::ui {

int NextInDirection(const Rect& from, std::span<const Rect> controls, Vec2 direction);

}  // namespace engine::ui
