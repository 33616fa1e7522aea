#pragma once
// Frame time. The frame loop advances it once per frame; everything else only reads it.
// The time scale is global (0 pauses every scaled wait and movement); every scene load sets it back to
// 1, so a new scene never starts paused. A frame
// has one scale: the one set when it began. A change asked for during a frame (a pause tap) is read
// back at once by timeScale() and scales time from the next frame on, so deltaTime, the level time
// and every component and routine of one frame agree.

namespace engine {

class Time {
  public:
    static float deltaTime() { return scaledDelta_; }
    static float unscaledDeltaTime() { return delta_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Scaled seconds since the current scene was loaded.
    static float timeSinceLevelLoad() { return sinceLevelLoad_; }
    // Scaled seconds since the program (or the headless run) began.
    static double time() { return time_; }
    static long frameCount() { return frameCount_; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void ResetLevelTime() { sinceLevelLoad_ = 0; }
    // Tests only: back to the state of a fresh program.
    static void Reset();

  private:
    static inline float delta_ = 0;
    static inline float scaledDelta_ = 0;
    static inline float timeScale_ = 1;
    static inline float sinceLevelLoad_ = 0;
    static inline double time_ = 0;
    static inline long frameCount_ = 0;
};

}  // namespace engine
