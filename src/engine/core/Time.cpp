#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    delta_ = unscaledDelta;
    scaledDelta_ = unscaledDelta * timeScale_;
    sinceLevelLoad_ += scaledDelta_;
    time_ += scaledDelta_;
    ++frameCount_;
}

void Time::Reset() {
    delta_ = 0;
    scaledDelta_ = 0;
    timeScale_ = 1;
    sinceLevelLoad_ = 0;
    time_ = 0;
    frameCount_ = 0;
}

}  // namespace engine
