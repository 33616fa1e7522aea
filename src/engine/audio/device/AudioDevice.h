#pragma once
// The sound card: an SDL audio device whose thread pulls interleaved float samples from the engine's
// mixer (audio::Mixer::Main() of the engine current when it opened; the device must close before
// that engine ends), which renders what the audio sources are playing. It says once per engine that
// there is no device.
//
//   audio::AudioDevice device;
//   device.Open();     // false when there is no device: the game runs silently (logged once)
//   ...                // the device plays until it is closed or destroyed
//
//   device.Open(false); // opened silent: the window's first frame is not shared with the music's
//   device.Play();      // decoding; it plays from its first present on
//
// Tests use SDL's dummy audio driver (SDL_AUDIODRIVER=dummy), which opens like a real device.
#include <SDL2/SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/render/Sdl.h"

namespace engine::audio {

class AudioDevice {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz

    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool Open(bool play = true);
    // Starts a device opened with play false; nothing when it is closed or already playing.
    void Play();
    void Close();
    bool isOpen() const { return id_ != 0; }
    // What the device accepted (it may pick its own rate or channel count).
    int sampleRate() const { return spec_.freq; }
    int channels() const { return spec_.channels; }

    // The device's callback: fills a buffer of float samples from the mixer.
    static void Fill(void* device, Uint8* stream, int bytes);

  private:
    render::SubsystemHold subsystem_;
    SDL_AudioDeviceID id_ = 0;
    bool playing_ = false;
    SDL_AudioSpec spec_{};
    Mixer* mixer_ = nullptr;
};

}  // namespace engine::audio
