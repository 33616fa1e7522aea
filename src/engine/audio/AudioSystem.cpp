#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine::audio {
void InstallAudioSystems() {
    Engine::AddSystem(FrameStage::Audio, AudioSystem::Instance());
}

AudioSystem& AudioSystem::Instance() {
    return Engine::Service<AudioSystem>();
}

void AudioSystem::Register(AudioSource& source) {
    if (source.order_ != 0) return;
    source.order_ = Instance().nextOrder_++;
    Wake(source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.order_ == 0) return;
    source.order_ = 0;
    if (!source.awake_) return;
    source.awake_ = false;
    AudioSystem& self = Instance();
    auto& list = self.awake_;
    auto it = std::find(list.begin(), list.end(), &source);
    if (it == list.end()) return;
    if (self.passes_ > 0)
        *it = nullptr;
    else
        list.erase(it);
}

void AudioSystem::Wake(AudioSource& source) {
    if (source.order_ == 0 || source.awake_ || source.Resting()) return;
    source.awake_ = true;
    AudioSystem& self = Instance();
    auto& list = self.awake_;
    // In the order the sources went live, as if every source were walked: one that starts during a
    // pass, behind the source being advanced, is advanced at the next frame, one ahead of it in this.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](AudioSource* s) { return s && s->order_ > source.order_; });
    const std::size_t index = std::size_t(at - list.begin());
    list.insert(at, &source);
    if (self.passes_ > 0 && index <= self.cursor_) ++self.cursor_;
}

std::uint64_t AudioSystem::NextVoiceId() {
    return Instance().nextVoice_++;
}

void AudioSystem::Tick() {
    auto& list = awake_;
    const float dt = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    ++passes_;
    // Sources started by an end handler during the pass join it where they belong.
    for (cursor_ = 0; cursor_ < list.size(); ++cursor_)
        if (AudioSource* s = list[cursor_]) s->Advance(s->useUnscaledTime ? unscaled : dt);
    // Written over the list the mixer handed back, voice for voice: a clip copied over itself is not
    // counted again.
    std::size_t count = 0;
    const float timeScale = Time::timeScale();
    for (AudioSource* s : list)
        if (s) s->AppendVoices(voices_, count, s->useUnscaledTime ? 1.0f : timeScale);
    voices_.resize(count);
    if (--passes_ == 0)
        std::erase_if(list, [](AudioSource* s) {
            if (!s) return true;
            if (!s->Resting()) return false;
            s->awake_ = false;
            return true;
        });
    Mixer::Main().Publish(voices_);
}

}  // namespace engine::audio
