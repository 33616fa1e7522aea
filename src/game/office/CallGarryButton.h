#pragma once
// The call button: each press raises OnCallGarry, which sends Garry back to "2-A", and locks the
// button for a cooldown of RestoreTimeSeconds plus one second per difficulty step.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CallGarryButton : public engine::Component {
  public:
    static inline engine::Event<> OnCallGarry;
};
