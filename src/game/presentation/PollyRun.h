#pragma once
// Polly's running figure: shown for a run across the office, moved from StartVector to EndVector in
// the given time with the default ease, and hidden when it arrives.
//
//   run.StartRunning(1.0f);
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PollyRun : public engine::Component {
  public:
    engine::Vec2 StartVector;
    engine::Vec2 EndVector;

    void StartRunning(float time);
};
