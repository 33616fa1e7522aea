#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
// Live sources. A source that leaves during a pass is nulled, not erased, so the pass stays valid;
// the list is compacted when no pass runs.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}
int passes = 0;
bool dirty = false;
std::uint64_t nextVoice = 1;
}  // namespace

void InstallAudioSystems() {
    Engine::AddSystem(FrameStage::Audio, AudioSystem::Instance());
}

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::Register(AudioSource& source) {
    auto& list = Sources();
    if (std::find(list.begin(), list.end(), &source) == list.end()) list.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    auto& list = Sources();
    auto it = std::find(list.begin(), list.end(), &source);
    if (it == list.end()) return;
    if (passes > 0) {
        *it = nullptr;
        dirty = true;
    } else {
        list.erase(it);
    }
}

std::uint64_t AudioSystem::NextVoiceId() {
    return nextVoice++;
}

void AudioSystem::Tick() {
    auto& list = Sources();
    const float dt = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    ++passes;
    // Sources registered by an end handler during the pass join it; that is harmless.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (AudioSource* s = list[i]) s->Advance(s->useUnscaledTime ? unscaled : dt);
    voices_.clear();
    for (AudioSource* s : list)
        if (s) s->AppendVoices(voices_, s->useUnscaledTime ? 1.0f : Time::timeScale());
    if (--passes == 0 && dirty) {
        std::erase(list, nullptr);
        dirty = false;
    }
    Mixer::Main().Publish(voices_);
}

}  // namespace engine::audio
