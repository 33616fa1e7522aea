#pragma once
// Decoders for the clip files under assets/audio. Each takes the whole file in memory and a name
// (the resource path, used in messages and as the clip's name) and never throws.
//
//   auto clip = audio::ParseWav(bytes, "Audio/door");   // PCM, 8 or 16 bit, mono or stereo
//   auto call = audio::DecodeOgg(bytes, "Audio/calls/en/1");
//   if (!clip) Log::Warning("{}", clip.error);
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Loaded.h"

namespace engine::audio {

// Longest clip a decoder accepts (the music box tune and the calls are a few minutes).
inline constexpr int kMaxClipSeconds = 20 * 60;
// Highest sample rate a decoder accepts.
inline constexpr std::uint32_t kMaxSampleRate = 384000;

Loaded<const AudioClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& name);
// Ogg Vorbis through libvorbisfile, mono or stereo (a file with more channels keeps its first two).
Loaded<const AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, const std::string& name);

// The same files as streamed clips: checked and measured now, decoded a block at a time when the
// mixer plays them (the same samples as the decoders above give). They keep the file's bytes.
Loaded<const AudioClip> StreamWav(std::vector<std::uint8_t> bytes, const std::string& name);
Loaded<const AudioClip> StreamOgg(std::vector<std::uint8_t> bytes, const std::string& name);

}  // namespace engine::audio
