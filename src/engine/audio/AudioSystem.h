#pragma once
// The audio stage of the frame loop: advances every live AudioSource by the frame's scaled delta,
// then publishes the voices that sound to the mixer. The engine has one (Instance()); install it
// once per engine at program start (and in tests); installing again changes nothing.
//
//   engine::audio::InstallAudioSystems();
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

namespace engine::audio {

void InstallAudioSystems();

class AudioSystem : public FrameSystem {
  public:
    static AudioSystem& Instance();
    void Tick() override;

    // AudioSource bookkeeping: sources register while they are live.
    static void Register(AudioSource& source);
    static void Unregister(AudioSource& source);
    static std::uint64_t NextVoiceId();

  private:
    // Live sources. A source that leaves during a pass is nulled, not erased, so the pass stays
    // valid; the list is compacted when no pass runs.
    std::vector<AudioSource*> sources_;
    int passes_ = 0;
    bool dirty_ = false;
    std::uint64_t nextVoice_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace engine::audio
