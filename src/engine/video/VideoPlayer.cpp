/*
 * Turns a running clock into a shot index, and takes the picture, its opacity and the sound from
 * that index. SetClip builds sprites_ and sounds_ side by side with the clip's shots, so one index
 * serves all three. Play and Update move between shots through Enter, which starts sounds, while
 * Skip and the natural end go through Finish, which raises the event.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/resources/Resources.h"

namespace engine {

void VideoPlayer::SetClip(VideoClipRef clip) {
    // Comes before the swap: it puts shot_ back to -1, so an index into the old clip is never used
    // on the new one.
    Stop();
    clip_ = std::move(clip);
    sprites_.clear();
    sounds_.clear();
    if (!clip_) return;
    for (const VideoShot& shot : clip_->shots) {
        sprites_.push_back(Resources::Load<Sprite>(shot.image));
        // A silent shot still gets a null entry, which keeps the sounds in step with the shots.
        sounds_.push_back(shot.sound.empty() ? nullptr : Resources::Load<AudioClip>(shot.sound));
    }
}

AudioSource* VideoPlayer::Source() const {
    return OrOwn(audioSource);
}

void VideoPlayer::Play() {
    if (!clip_ || clip_->shots.empty()) {
        Log::Warning("VideoPlayer on {}: Play without a clip", gameObject().Path());
        return;
    }
    if (Trace::enabled()) Trace::Emit("video", {{"clip", clip_->name}, {"state", "play"}});
    time_ = 0;
    playing_ = true;
    // Without this, a replay during shot 0 would return early from Enter and not restart its
    // sound.
    shot_ = -1;
    Enter(0);
}

void VideoPlayer::Stop() {
    // The source may be shared, so it is stopped only if a shot of this player has started it.
    if (soundStarted_) {
        if (AudioSource* source = Source()) source->Stop();
        soundStarted_ = false;
    }
    playing_ = false;
    time_ = 0;
    shot_ = -1;
}

void VideoPlayer::Skip() {
    if (!playing_) return;
    if (soundStarted_) {
        if (AudioSource* source = Source()) source->Stop();
        soundStarted_ = false;
    }
    time_ = clip_->length;
    shot_ = int(clip_->shots.size()) - 1;
    Finish();
}

void VideoPlayer::Finish() {
    // Cleared before the event, so a handler that calls Play is not undone on return.
    playing_ = false;
    if (Trace::enabled()) Trace::Emit("video", {{"clip", clip_->name}, {"state", "end"}});
    endReached.Raise();
}

void VideoPlayer::Enter(int shot) {
    if (shot == shot_) return;
    shot_ = shot;
    const AudioClipRef& sound = sounds_[std::size_t(shot)];
    if (!sound) return;
    if (AudioSource* source = Source()) {
        source->SetClip(sound);
        source->Play();
        soundStarted_ = true;
    }
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ >= clip_->length) {
        time_ = clip_->length;
        shot_ = int(clip_->shots.size()) - 1;
        Finish();
        return;
    }
    // Shots passed over within one frame are not entered: only the one showing now starts its sound.
    Enter(clip_->ShotAt(float(time_)));
}

const VideoShot* VideoPlayer::currentShot() const {
    if (!clip_ || shot_ < 0) return nullptr;
    return &clip_->shots[std::size_t(shot_)];
}

SpriteRef VideoPlayer::currentSprite() const {
    if (shot_ < 0 || std::size_t(shot_) >= sprites_.size()) return nullptr;
    return sprites_[std::size_t(shot_)];
}

float VideoPlayer::shotAlpha() const {
    const VideoShot* shot = currentShot();
    // AlphaAt wants time within the shot: at 5.5 s, a shot starting at 4 s is asked about 1.5.
    return shot ? shot->AlphaAt(float(time_) - shot->start) : 0.0f;
}

}  // namespace engine
