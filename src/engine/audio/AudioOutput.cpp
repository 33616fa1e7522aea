/*
 * Answers from a probe set from outside, counting the output as running without one; WaitForOutput
 * hands WaitUntil the same check.
 */
#include "engine/audio/AudioOutput.h"

namespace engine::audio {
namespace {
std::function<bool()>& Probe() {
    static std::function<bool()> probe;
    return probe;
}
}  // namespace

bool OutputRunning() {
    return !Probe() || Probe()();
}

WaitUntil WaitForOutput() {
    return WaitUntil(&OutputRunning);
}

void SetOutputProbe(std::function<bool()> probe) {
    Probe() = std::move(probe);
}

}  // namespace engine::audio
