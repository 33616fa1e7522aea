#pragma once
// Ronald, the enemy the alarm lures to the office doors. This model holds only what the roster uses of
// him: his creation on the night's routine host and his teardown.
#include "engine/core/Component.h"

class Ronald {
  public:
    explicit Ronald(engine::Component& host) : behaviour_(host) {}
    void Teardown() {}

  private:
    [[maybe_unused]] engine::Component& behaviour_;
};
