#include "engine/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

// A rect's extent along an axis: [lo, hi].
struct Span {
    float lo, hi;
};

Span Along(const Rect& r, bool horizontal) {
    return horizontal ? Span{r.xMin(), r.xMax()} : Span{r.yMin(), r.yMax()};
}

}  // namespace

int NextInDirection(const Rect& from, std::span<const Rect> controls, Vec2 direction) {
    const bool horizontal = direction.x != 0;
    const float sign = horizontal ? (direction.x > 0 ? 1.0f : -1.0f) : (direction.y > 0 ? 1.0f : -1.0f);
    if (direction.x == 0 && direction.y == 0) return -1;
    const Span fromAlong = Along(from, horizontal), fromAcross = Along(from, !horizontal);
    const float fromCentre = horizontal ? from.Center().x : from.Center().y;
    const float fromCross = horizontal ? from.Center().y : from.Center().x;

    int bestLane = -1, bestOther = -1;
    float laneScore = std::numeric_limits<float>::max(), otherScore = laneScore;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect& to = controls[i];
        if (to == from) continue;
        const Span along = Along(to, horizontal), across = Along(to, !horizontal);
        const float centre = horizontal ? to.Center().x : to.Center().y;
        const float cross = horizontal ? to.Center().y : to.Center().x;
        // Ahead: its centre beyond the focused control's far edge, so that a control beside it that
        // reaches a little further is not taken for the next one.
        const float ahead = (centre - fromCentre) * sign;
        const float beyondEdge = sign > 0 ? centre - fromAlong.hi : fromAlong.lo - centre;
        if (beyondEdge <= 0) continue;
        // Gaps between the edges: ahead of the focused control's far edge, and aside of its extent.
        const float gapAhead = sign > 0 ? along.lo - fromAlong.hi : fromAlong.lo - along.hi;
        const float gapAside = std::max({0.0f, across.lo - fromAcross.hi, fromAcross.lo - across.hi});
        const float aside = std::abs(cross - fromCross);
        if (gapAside <= 0) {
            // In the lane: the nearest ahead, then the most nearly straight ahead.
            const float score = ahead * 4 + aside;
            if (score < laneScore) laneScore = score, bestLane = int(i);
        } else if (gapAhead >= 0 && gapAside <= fromAcross.hi - fromAcross.lo) {
            const float score = gapAhead * gapAhead + gapAside * gapAside;
            if (score < otherScore) otherScore = score, bestOther = int(i);
        }
    }
    return bestLane >= 0 ? bestLane : bestOther;
}

}  // namespace engine::ui
