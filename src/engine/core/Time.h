#pragma once
// Frame time. The frame loop advances it once per frame; everything else only reads it.
// The time scale is global (0 pauses every scaled wait and movement); every scene load sets it back to
// 1, so a new scene never starts paused. A frame
// has one scale: the one set when it began. A change asked for during a frame (a pause tap) is read
// back at once by timeScale() and scales time from the next frame on, so deltaTime, the level time
// and every component and routine of one frame agree.

#include "engine/core/Engine.h"

namespace engine {

// The current engine's clock.
struct TimeState {
    float delta = 0;
    float scaledDelta = 0;
    float timeScale = 1;
    float sinceLevelLoad = 0;
    double time = 0;
    long frameCount = 0;
};

class Time {
  public:
    static float deltaTime() { return S().scaledDelta; }
    static float unscaledDeltaTime() { return S().delta; }
    static float timeScale() { return S().timeScale; }
    static void setTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    // Scaled seconds since the current scene was loaded.
    static float timeSinceLevelLoad() { return S().sinceLevelLoad; }
    // Scaled seconds since the program (or the headless run) began.
    static double time() { return S().time; }
    static long frameCount() { return S().frameCount; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void ResetLevelTime() { S().sinceLevelLoad = 0; }
    // Tests only: back to the state of a fresh program.
    static void Reset() { S() = {}; }

  private:
    static TimeState& S() { return Engine::Service<TimeState>(); }
};

}  // namespace engine
