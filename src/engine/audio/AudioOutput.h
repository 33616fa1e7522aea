#pragma once
// Whether what the sources play is heard yet. A browser starts a page's sound only after the player's
// first tap or key, and a little later than that: a sound played before then is lost. The device
// says whether its output runs; with none (headless, no sound card, the desktop's device, which runs
// from its opening) there is nothing to wait for.
//
//   if (!audio::OutputRunning()) co_await audio::WaitForOutput();   // then Play()
//
// Main thread.
#include <functional>

#include "engine/core/Routine.h"

namespace engine::audio {

bool OutputRunning();
// Waits, from the next frame on, until the output runs.
WaitUntil WaitForOutput();
// The device's answer while it is open; none (an empty function) when it closes.
void SetOutputProbe(std::function<bool()> probe);

}  // namespace engine::audio
