/*
 * Keeps one volume per channel, starting at full, behind Engine::Service; a source multiplies its
 * own volume by its channel's when its voices are published.
 */
#include "engine/audio/AudioChannels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine::audio {
namespace {
struct Volumes_ {
    std::array<float, kAudioChannelCount> volumes{1, 1, 1};
};
std::array<float, kAudioChannelCount>& Volumes() {
    return Engine::Service<Volumes_>().volumes;
}
std::size_t IndexOf(AudioChannel channel) {
    // A value outside the enum falls to the last channel instead of indexing past the array: 7
    // gives 2.
    return std::min(std::size_t(channel), kAudioChannelCount - 1);
}
}  // namespace

void SetChannelVolume(AudioChannel channel, float volume) {
    if (!std::isfinite(volume)) return;
    Volumes()[IndexOf(channel)] = std::clamp(volume, 0.0f, 1.0f);
}
float ChannelVolume(AudioChannel channel) {
    return Volumes()[IndexOf(channel)];
}
void ResetChannelVolumes() {
    Volumes().fill(1.0f);
}

}  // namespace engine::audio
