#pragma once
// The audio stage of the frame loop: advances every live AudioSource that sounds by the frame's
// scaled delta, then publishes the voices that sound to the mixer. Install once at program start (and in
// tests); installing again changes nothing.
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
    std::vector<Voice> voices_;
};

}  // namespace engine::audio
