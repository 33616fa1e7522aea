#pragma once
// The audio stage of the frame loop: advances every live AudioSource that sounds by the frame's
// scaled delta, then publishes the voices that sound to the mixer. The engine has one (Instance());
// install it once per engine at program start (and in tests); installing again changes nothing.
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
    // A registered source that starts sounding joins the frame's pass (a source at rest is left out).
    static void Wake(AudioSource& source);
    static std::uint64_t NextVoiceId();

  private:
    // The live sources that sound, or ended at the last advance, in the order they went live: a
    // source at rest is neither advanced nor published (most of a night's sources rest most of the
    // time), and joins again when it starts. A source that leaves during a pass is nulled, not
    // erased, so the pass stays valid; the list is compacted when no pass runs.
    std::vector<AudioSource*> awake_;
    int passes_ = 0;
    std::size_t cursor_ = 0;  // the source being advanced, during a pass
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextVoice_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace engine::audio
