#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    delta_ = unscaledDelta;
    sinceLevelLoad_ += deltaTime();
    time_ += deltaTime();
    ++frameCount_;
}

void Time::Reset() {
    delta_ = 0;
    timeScale_ = 1;
    sinceLevelLoad_ = 0;
    time_ = 0;
    frameCount_ = 0;
}

}  // namespace engine
