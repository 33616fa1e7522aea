#pragma once
// Polly's running figure: shown for a run across the office, moved from StartVector to EndVector in
// the given time with the default ease, and hidden when it arrives. A run that starts while another
// is under way takes the figure over: the earlier run is stopped where it is and never hides it.
//
//   run.StartRunning(1.0f);
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class PollyRun : public engine::Component {
  public:
    engine::Vec2 StartVector;
    engine::Vec2 EndVector;

    void StartRunning(float time);

  private:
    engine::TweenHandle run_;
};
