#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine::audio {
namespace {
// The live sources that sound, or ended at the last advance, in the order they went live: a source
// at rest is neither advanced nor published (most of a night's sources rest most of the time), and
// joins again when it starts. A source that leaves during a pass is nulled, not erased, so the pass
// stays valid; the list is compacted when no pass runs.
std::vector<AudioSource*>& Awake() {
    static std::vector<AudioSource*> awake;
    return awake;
}
int passes = 0;
std::size_t cursor = 0;  // the source being advanced, during a pass
std::uint64_t nextOrder = 1;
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
    if (source.order_ != 0) return;
    source.order_ = nextOrder++;
    Wake(source);
}

void AudioSystem::Unregister(AudioSource& source) {
    if (source.order_ == 0) return;
    source.order_ = 0;
    if (!source.awake_) return;
    source.awake_ = false;
    auto& list = Awake();
    auto it = std::find(list.begin(), list.end(), &source);
    if (it == list.end()) return;
    if (passes > 0)
        *it = nullptr;
    else
        list.erase(it);
}

void AudioSystem::Wake(AudioSource& source) {
    if (source.order_ == 0 || source.awake_ || source.Resting()) return;
    source.awake_ = true;
    auto& list = Awake();
    // In the order the sources went live, as if every source were walked: one that starts during a
    // pass, behind the source being advanced, is advanced at the next frame, one ahead of it in this.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](AudioSource* s) { return s && s->order_ > source.order_; });
    const std::size_t index = std::size_t(at - list.begin());
    list.insert(at, &source);
    if (passes > 0 && index <= cursor) ++cursor;
}

std::uint64_t AudioSystem::NextVoiceId() {
    return nextVoice++;
}

void AudioSystem::Tick() {
    auto& list = Awake();
    const float dt = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    ++passes;
    // Sources started by an end handler during the pass join it where they belong.
    for (cursor = 0; cursor < list.size(); ++cursor)
        if (AudioSource* s = list[cursor]) s->Advance(s->useUnscaledTime ? unscaled : dt);
    voices_.clear();
    for (AudioSource* s : list)
        if (s) s->AppendVoices(voices_, s->useUnscaledTime ? 1.0f : Time::timeScale());
    if (--passes == 0)
        std::erase_if(list, [](AudioSource* s) {
            if (!s) return true;
            if (!s->Resting()) return false;
            s->awake_ = false;
            return true;
        });
    Mixer::Main().Publish(voices_);
}

}  // namespace engine::audio
