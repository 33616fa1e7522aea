/*
 * Keeps the playback state of a source's clip and its one-shots, and describes what should sound
 * as voices for the mixer. The calls that start, pause or seek change that state at once;
 * AudioSystem::Tick later runs Advance over the awake sources and then AppendVoices, which
 * publishes positions, speeds and gains. The system drops resting sources from its pass, so
 * whatever sets one going must also wake it. A new run takes a new voice id, and starts and seeks
 * count up seek_.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace engine {

// The system's list holds raw pointers, so the source has to leave it here; after OnDisable this
// does nothing more.
AudioSource::~AudioSource() {
    audio::AudioSystem::Unregister(*this);
}

void AudioSource::OnEnable() {
    // Comes before Play because Wake ignores a source that is not registered.
    audio::AudioSystem::Register(*this);
    if (playOnAwake && !playedOnAwake_) {
        playedOnAwake_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    audio::AudioSystem::Unregister(*this);
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = paused_ = endReported_ = false;
    time_ = 0;
}

void AudioSource::StartRun(double from) {
    time_ = from;
    playing_ = true;
    paused_ = false;
    endReported_ = false;
    voice_ = audio::AudioSystem::NextVoiceId();
    ++seek_;
    seekFrom_ = from;
    seekFresh_ = true;
    // Wake turns away a resting source, so playing_ has to be set by now.
    audio::AudioSystem::Wake(*this);
    if (Trace::enabled())
        Trace::Emit("sound", {{"object", gameObject().Path()}, {"clip", clip_->name()}, {"from", from}});
    onPlay.Raise();
}

void AudioSource::Play() {
    if (!clip_) return;
    if (paused_) {
        UnPause();
        return;
    }
    const double length = clip_->length();
    const double beginning = pitch_ < 0 ? length : 0.0;
    if (playing_) {
        StartRun(beginning);
        return;
    }
    // A 10 s clip stopped at 10 starts over from 0 going forward, but at a negative pitch it runs
    // back from 10.
    const bool atEnd = pitch_ < 0 ? time_ <= 0 : time_ >= length;
    StartRun(atEnd ? beginning : time_);
}

void AudioSource::Pause() {
    // A stopped source is not marked paused, so a later UnPause does not start it.
    if (playing_) paused_ = true;
    playing_ = false;
    for (OneShot& o : oneShots_) o.paused = true;
}

void AudioSource::UnPause() {
    if (paused_) {
        paused_ = false;
        playing_ = true;
        // A paused run without one-shots counts as resting and may have left the pass.
        audio::AudioSystem::Wake(*this);
    }
    for (OneShot& o : oneShots_) o.paused = false;
    if (playing_) onPlay.Raise();
}

void AudioSource::Stop() {
    playing_ = paused_ = endReported_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale, float from) {
    if (!clip) return;
    const double start = std::isfinite(from) && from > 0 ? double(from) : 0.0;
    // The test for start > 0 lets a clip of zero length through from its beginning; the next
    // advance removes it.
    if (start > 0 && start >= clip->length()) return;
    if (Trace::enabled()) {
        nlohmann::ordered_json fields{
            {"object", gameObject().Path()}, {"clip", clip->name()}, {"oneShot", true}};
        if (start > 0) fields["from"] = start;
        Trace::Emit("sound", fields);
    }
    oneShots_.push_back(
        {std::move(clip), start, start, volumeScale, audio::AudioSystem::NextVoiceId(), false});
    audio::AudioSystem::Wake(*this);
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    time_ = std::clamp(double(seconds), 0.0, double(clip_->length()));
    // Otherwise the next Advance would take the end as still showing and throw the new position
    // back to 0.
    endReported_ = false;
    ++seek_;
    seekFrom_ = time_;
    seekFresh_ = true;
}

void AudioSource::SetPitch(float pitch) {
    if (std::isfinite(pitch)) pitch_ = pitch;
}

void AudioSource::SetPanStereo(float pan) {
    if (std::isfinite(pan)) pan_ = std::clamp(pan, -1.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Advance(float dt) {
    // Has to come before the idle check, which would return with the position still at the end.
    if (endReported_) {
        endReported_ = false;
        time_ = 0;
    }
    if (oneShots_.empty() && (!playing_ || !clip_)) return;  // idle: nothing moves
    const double step = double(std::abs(pitch_)) * dt;
    for (OneShot& o : oneShots_)
        if (!o.paused) o.time += step;
    std::erase_if(oneShots_, [](const OneShot& o) { return o.time >= o.clip->length(); });
    if (!playing_ || !clip_) return;
    const double length = clip_->length();
    time_ += double(pitch_) * dt;
    if (pitch_ > 0 && time_ >= length) {
        if (loop_ && length > 0) {
            // The overshoot carries over: 10.25 in a 10 s clip becomes 0.25.
            time_ = std::fmod(time_, length);
            return;
        }
        time_ = length;
        playing_ = false;
        endReported_ = true;
        // Raised last, with the state settled, so that a handler may call Play and nothing here
        // overwrites the new run.
        onEnd.Raise();
    } else if (pitch_ < 0 && time_ <= 0) {
        if (loop_ && length > 0) {
            // In a 10 s clip -0.25 becomes 9.75. Landing exactly on 0 would give 10, the length
            // itself, so the next line turns that back into 0.
            time_ = std::fmod(time_, length) + length;
            if (time_ >= length) time_ = 0;
            return;
        }
        time_ = 0;
        playing_ = false;
    }
}

namespace {
// Reuses the slots already in out and grows it only when they run out.
audio::Voice& NextVoice(std::vector<audio::Voice>& out, std::size_t& count) {
    if (count == out.size()) out.emplace_back();
    return out[count++];
}

// Field by field, so that the clip is assigned over the one there, usually itself.
void Write(audio::Voice& v, std::uint64_t id, std::uint32_t seek, const AudioClipRef& clip, double position,
           float speed, float gain, bool loop, float pan) {
    v.id = id;
    v.seek = seek;
    v.clip = clip;
    v.position = position;
    v.speed = speed;
    v.gain = gain;
    v.loop = loop;
    v.pan = pan;
}
}  // namespace

void AudioSource::AppendVoices(std::vector<audio::Voice>& out, std::size_t& count, float timeScale) {
    if (oneShots_.empty() && (!playing_ || !clip_)) return;
    // Muting publishes the voices at gain 0 and leaves their positions moving. Volume 0.5 on a
    // channel at 0.4 gives 0.2, and a one-shot scaled by 0.5 gets 0.1.
    const float gain = mute_ ? 0.0f : volume_ * audio::ChannelVolume(channel);
    if (playing_ && clip_) {
        Write(NextVoice(out, count), voice_, seek_, clip_, seekFresh_ ? seekFrom_ : time_, pitch_ * timeScale,
              gain, loop_, pan_);
        // Cleared only once published, so a seek made while paused still reaches the mixer exactly
        // when play goes on.
        seekFresh_ = false;
    }
    for (OneShot& o : oneShots_) {
        if (o.paused) continue;
        Write(NextVoice(out, count), o.voice, 0, o.clip, o.fresh ? o.start : o.time,
              std::abs(pitch_) * timeScale, gain * o.volumeScale, false, pan_);
        o.fresh = false;
    }
}

}  // namespace engine
