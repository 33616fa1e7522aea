/*
 * Steps the current engine's clock by one frame.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    TimeState& s = S();
    s.delta = unscaledDelta;
    // With delta 0.02 and scale 0.5, both totals below grow by 0.01.
    s.scaledDelta = unscaledDelta * s.timeScale;
    s.sinceLevelLoad += s.scaledDelta;
    s.time += s.scaledDelta;
    ++s.frameCount;
}

}  // namespace engine
