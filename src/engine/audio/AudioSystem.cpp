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
    auto& list = Instance().sources_;
    if (std::find(list.begin(), list.end(), &source) == list.end()) list.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    AudioSystem& self = Instance();
    auto& list = self.sources_;
    auto it = std::find(list.begin(), list.end(), &source);
    if (it == list.end()) return;
    if (self.passes_ > 0) {
        *it = nullptr;
        self.dirty_ = true;
    } else {
        list.erase(it);
    }
}

std::uint64_t AudioSystem::NextVoiceId() {
    return Instance().nextVoice_++;
}

void AudioSystem::Tick() {
    auto& list = sources_;
    const float dt = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    ++passes_;
    // Sources registered by an end handler during the pass join it; that is harmless.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (AudioSource* s = list[i]) s->Advance(s->useUnscaledTime ? unscaled : dt);
    voices_.clear();
    for (AudioSource* s : list)
        if (s) s->AppendVoices(voices_, s->useUnscaledTime ? 1.0f : Time::timeScale());
    if (--passes_ == 0 && dirty_) {
        std::erase(list, nullptr);
        dirty_ = false;
    }
    Mixer::Main().Publish(voices_);
}

}  // namespace engine::audio
