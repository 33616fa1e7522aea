/*
 * Builds clips in three forms behind one class: samples held in memory, a bare length, or a stream
 * decoded on demand. Each factory fills in the clip before handing it out as const, so its plain
 * fields can be read from several threads without a lock; the stream alone is read under
 * streamLock_. The resource loader at the end turns an asset file into a streamed clip, or into
 * null with a warning.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLoaders.h"
#include "engine/core/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<float> interleaved) {
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels < 1 ? 1 : channels;
    clip->sampleRate_ = sampleRate;
    // A trailing partial frame is not a sample of every channel: drop it.
    interleaved.resize(interleaved.size() - interleaved.size() % std::size_t(clip->channels_));
    clip->samples_ = std::move(interleaved);
    // Five floats in stereo were cut to four above, which makes two frames.
    clip->frames_ = clip->samples_.size() / std::size_t(clip->channels_);
    clip->length_ = sampleRate > 0 ? float(double(clip->frames()) / sampleRate) : 0.0f;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float lengthSeconds) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Streamed(std::string name, int channels, int sampleRate,
                                                     std::size_t frames, std::unique_ptr<ClipStream> stream) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels < 1 ? 1 : channels;
    clip->sampleRate_ = sampleRate;
    // With no stream the clip must count no frames: Read then returns at its first check and never
    // copies from the empty samples_.
    clip->frames_ = stream ? frames : 0;
    clip->stream_ = std::move(stream);
    // The same arithmetic as a decoded clip's, so a streamed clip ends on the very same frame.
    clip->length_ = sampleRate > 0 ? float(double(clip->frames_) / sampleRate) : 0.0f;
    return clip;
}

std::size_t AudioClip::Read(std::size_t first, std::size_t count, float* out) const {
    if (first >= frames_ || count == 0) return 0;
    // Subtracting cannot overflow as first + count could: of 100 frames, 20 asked for from 90 on
    // give 10.
    count = std::min(count, frames_ - first);
    const auto ch = std::size_t(channels_);
    if (!stream_) {
        std::copy_n(samples_.begin() + std::ptrdiff_t(first * ch), count * ch, out);
        return count;
    }
    std::lock_guard lock(streamLock_);
    return stream_->Read(first, count, out);
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    if (frame >= frames_) return 0;
    if (channel >= channels_) channel = channels_ - 1;
    if (!stream_) return samples_[frame * std::size_t(channels_) + std::size_t(channel)];
    float one[2] = {0, 0};
    // A streamed clip decodes one frame under the lock for each call; a read that yields nothing
    // counts as silence.
    return Read(frame, 1, one) == 1 ? one[channel] : 0.0f;
}

AudioClipRef ResourceKind<AudioClip>::Read(const std::filesystem::path& file, std::string_view path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(file, bytes, error)) {
        Log::Warning("Resources: {}", error);
        return nullptr;
    }
    const std::string name(path);
    // The bytes move into the clip, and any extension but .ogg is read as WAV.
    auto clip = file.extension() == ".ogg" ? audio::StreamOgg(std::move(bytes), name)
                                           : audio::StreamWav(std::move(bytes), name);
    if (!clip) {
        Log::Warning("Resources: {} ({})", clip.error, file.string());
        return nullptr;
    }
    return clip.value;
}

std::shared_ptr<const AudioClip> Resources::LoadAudio(std::string_view path, Missing missing) {
    return Load<AudioClip>(path, missing);
}

}  // namespace engine
