#pragma once
// The player's volume per kind of sound. Every AudioSource belongs to one channel; what it sounds at
// is its own volume times its channel's, and the mixer's master gain scales everything.
//
//   source.channel = engine::AudioChannel::Voice;             // the dictaphone's calls
//   engine::audio::SetChannelVolume(engine::AudioChannel::Music, 0.4f);   // heard from the next frame
#include <cstddef>

namespace engine {

enum class AudioChannel { Effects = 0, Music = 1, Voice = 2 };
inline constexpr std::size_t kAudioChannelCount = 3;

namespace audio {
// Clamped to 0..1; a value that is not a finite number leaves the volume as it was.
void SetChannelVolume(AudioChannel channel, float volume);
float ChannelVolume(AudioChannel channel);
// Tests: every channel back to full volume.
void ResetChannelVolumes();
}  // namespace audio

}  // namespace engine
