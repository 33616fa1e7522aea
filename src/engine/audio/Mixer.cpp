/*
 * Keeps a private list of playing voices and brings it in line with the newest published snapshot
 * at the start of a render. Publish and Render meet only at pending_ and fresh_, under the mutex;
 * matching, resampling and limiting run outside it, so the main thread never waits for a mix.
 * Render then adds each voice into a zeroed buffer, drops orphans that have faded out, and limits
 * the sum last.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine::audio {

// Up to 64 entries fit before a list has to grow, which for playing_ would happen on the audio
// thread.
Mixer::Mixer() {
    pending_.reserve(64);
    incoming_.reserve(64);
    playing_.reserve(64);
}

Mixer& Mixer::Main() {
    return Engine::Service<Mixer>();
}

void Mixer::Publish(std::vector<Voice>& voices) {
    {
        std::lock_guard lock(mutex_);
        pending_.swap(voices);
        fresh_ = true;
    }
    // What the older list holds is released on the main thread, as the caller writes over it.
}

// The lock covers pending_ and fresh_ only; Render uses the other members without it.
void Mixer::Reset() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    incoming_.clear();
    playing_.clear();
    fresh_ = false;
    limiter_.Reset();
}

void Mixer::Apply(const std::vector<Voice>& voices) {
    // Voices no longer listed fade out.
    for (Playing& p : playing_) {
        if (p.id == 0) continue;
        const bool listed =
            std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == p.id; });
        if (!listed) {
            p.id = 0;
            p.targetGain = 0;
        }
    }
    for (const Voice& v : voices) {
        if (!v.clip) continue;
        const double rate = v.clip->sampleRate();
        const double frame = v.position * rate;
        // A paused voice fades to zero but stays listed, so its entry and position survive until
        // the speed returns.
        const float target = v.speed == 0 ? 0.0f : v.gain;
        auto it =
            std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.id == v.id; });
        if (it != playing_.end()) {
            Playing& p = *it;
            // Drift is in seconds of clip time, and the tolerance grows with speed: at speed 3 it
            // is 0.6 s, while at 1 or slower it stays 0.2 s.
            const double drift = rate > 0 ? std::abs(p.frame - frame) / rate : 0.0;
            const bool jumped = p.seek != v.seek || p.clip != v.clip || p.loop != v.loop ||
                                drift > kResyncSeconds * std::max(1.0f, std::abs(v.speed));
            if (!jumped) {
                p.speed = v.speed;
                p.targetGain = target;
                p.pan = v.pan;
                continue;
            }
            // The old position fades out as an orphan; the voice starts over at the new one.
            Playing old = std::move(p);
            old.id = 0;
            old.targetGain = 0;
            // Written before the push_back below, which may reallocate playing_ and leave p
            // dangling.
            p = Playing{v.id, v.seek, v.clip, frame, v.speed, 0.0f, target, v.loop, false, v.pan};
            playing_.push_back(std::move(old));
            continue;
        }
        playing_.push_back(Playing{v.id, v.seek, v.clip, frame, v.speed, 0.0f, target, v.loop, false, v.pan});
    }
}

void Mixer::FrameAt(Playing& p, std::size_t frame, bool backwards, float& left, float& right) {
    const AudioClip& clip = *p.clip;
    const auto ch = std::size_t(clip.channels());
    const float* at = nullptr;
    if (!clip.streamed()) {
        at = clip.samples().data() + frame * ch;
    } else {
        // A backwards block ends one past the frame, because interpolation also reads the next
        // one: for frame 10000 it covers 5906 to 10001.
        if (frame < p.windowStart || frame >= p.windowStart + p.windowFrames) {
            // Going backwards the block ends at the frame, so the next ones read from it too.
            const std::size_t start =
                backwards ? (frame + 2 > kWindowFrames ? frame + 2 - kWindowFrames : 0) : frame;
            p.window.resize(kWindowFrames * ch);
            p.windowStart = start;
            p.windowFrames = clip.Read(start, kWindowFrames, p.window.data());
        }
        // Read may deliver fewer frames than asked, so a frame still outside the window is
        // silence.
        if (frame < p.windowStart || frame >= p.windowStart + p.windowFrames) {
            left = right = 0;
            return;
        }
        at = p.window.data() + (frame - p.windowStart) * ch;
    }
    left = at[0];
    right = ch > 1 ? at[1] : at[0];
}

void Mixer::Mix(Playing& p, float* out, int frames, int channels, int sampleRate, float master) {
    const AudioClip& clip = *p.clip;
    const float rampStep = 1.0f / std::max(1.0f, kRampSeconds * float(sampleRate));
    const auto clipFrames = double(clip.frames());
    // Clip frames per output frame: a 44100 Hz clip at speed 1 on a 48000 Hz device advances
    // 0.91875.
    const double step = double(p.speed) * clip.sampleRate() / sampleRate;
    const bool silent = clip.silent();
    const bool backwards = step < 0;
    const float pan = std::clamp(p.pan, -1.0f, 1.0f);
    const float toLeft = pan > 0 ? 1 - pan : 1.0f, toRight = pan < 0 ? 1 + pan : 1.0f;

    for (int i = 0; i < frames; ++i) {
        // The ramp runs even for a finished voice; otherwise an orphan past its end would never
        // reach zero gain and be removed.
        if (p.gain != p.targetGain) {
            p.gain = p.gain < p.targetGain ? std::min(p.targetGain, p.gain + rampStep)
                                           : std::max(p.targetGain, p.gain - rampStep);
        }
        if (p.finished) continue;
        if (p.frame < 0 || p.frame >= clipFrames) {
            if (p.loop && clipFrames > 0) {
                // fmod keeps the sign, so -0.5 in a 100-frame clip becomes 99.5; a tiny negative
                // can round up to clipFrames itself, hence the last check.
                p.frame = std::fmod(p.frame, clipFrames);
                if (p.frame < 0) p.frame += clipFrames;
                if (p.frame >= clipFrames) p.frame = 0;
            } else {
                p.finished = true;
                continue;
            }
        }
        if (!silent && p.gain > 0) {
            const auto index = std::size_t(p.frame);
            const auto frac = float(p.frame - double(index));
            std::size_t next = index + 1;
            // The last frame blends into the first when looping, and otherwise into itself.
            if (next >= clip.frames()) next = p.loop ? 0 : index;
            const float g = p.gain * master;
            float aLeft = 0, aRight = 0, bLeft = 0, bRight = 0;
            FrameAt(p, index, backwards, aLeft, aRight);
            FrameAt(p, next, backwards, bLeft, bRight);
            const float left = aLeft + (bLeft - aLeft) * frac;
            const float right = aRight + (bRight - aRight) * frac;
            float* o = out + std::size_t(i) * std::size_t(channels);
            if (channels == 1) {
                o[0] += g * 0.5f * (left + right);
            } else {
                // Channels beyond the second stay at zero.
                o[0] += g * toLeft * left;
                o[1] += g * toRight * right;
            }
        }
        // Advances at zero gain too, so a muted voice keeps its place in time.
        p.frame += step;
    }
}

void Mixer::Render(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::fill(out, out + std::size_t(frames) * std::size_t(channels), 0.0f);
    if (sampleRate <= 0) return;
    bool fresh = false;
    {
        std::lock_guard lock(mutex_);
        if (fresh_) {
            // The list swapped back is stale, but fresh_ is now false, so it is not applied again.
            incoming_.swap(pending_);
            fresh_ = false;
            fresh = true;
        }
    }
    if (fresh) Apply(incoming_);
    const float master = master_.load();
    for (Playing& p : playing_) Mix(p, out, frames, channels, sampleRate, master);
    // Orphans that have faded out are done.
    std::erase_if(playing_, [](const Playing& p) { return p.id == 0 && p.gain <= 0; });
    limiter_.Process(out, frames, channels, sampleRate);
}

}  // namespace engine::audio
