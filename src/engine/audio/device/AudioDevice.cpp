#include "engine/audio/device/AudioDevice.h"

#include <dlfcn.h>

#include <cstring>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL plays through the page's audio context, which the browser holds suspended until the player's
// first input (SDL resumes it then) and which may be suspended again later.
// JavaScript, which clang-format would split ("= =", "= >").
// clang-format off
EM_JS(int, brindlecote_audio_context_running, (), {
    const sdl = Module['SDL2'];
    return sdl && sdl.audioContext && sdl.audioContext.state === 'running' ? 1 : 0;
});
// clang-format on
#endif

namespace engine::audio {
namespace {
// Whether this engine has said that it has no sound device.
struct SilenceNoted {
    bool warned = false;
};

void Silent(const char* why) {
    bool& warned = Engine::Service<SilenceNoted>().warned;
    if (warned) return;
    warned = true;
    Log::Info("No sound device ({}); the game runs silently", why);
}

// ALSA's library prints its own errors on stderr while SDL probes for a device (nine lines when the
// machine has no sound card), before SDL reports the failure that Silent() turns into one line. The
// library SDL loads is the one opened here, so its error handler is set to drop them. Without ALSA
// there is nothing to quiet.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
#ifdef __EMSCRIPTEN__
    return;  // the browser's sound has no ALSA, and no dlopen to look for it
#endif
    static const bool done = [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return true;
        auto set = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&DropAlsaError);
        return true;  // the library stays loaded: SDL uses it, and the handler must outlive SDL's use
    }();
    (void)done;
}
}  // namespace

void AudioDevice::Fill(void* device, Uint8* stream, int bytes) {
    const auto* self = static_cast<const AudioDevice*>(device);
    const int channels = self->spec_.channels > 0 ? self->spec_.channels : kChannels;
    const int frames = bytes / int(sizeof(float) * std::size_t(channels));
    std::memset(stream, 0, std::size_t(bytes));
    self->mixer_->Render(reinterpret_cast<float*>(stream), frames, channels, self->spec_.freq);
}

bool AudioDevice::Open(bool play) {
    if (isOpen()) return true;
    QuietAlsa();
    mixer_ = &Mixer::Main();  // the device's thread reads this engine's mixer, not whichever is current
    subsystem_ = render::SubsystemHold(SDL_INIT_AUDIO);
    if (!subsystem_.ok()) {
        Silent(SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::Fill;
    want.userdata = this;
    // The mixer resamples to any rate and fills any channel count; the sample format stays float.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id_ == 0) {
        Silent(SDL_GetError());
        subsystem_ = render::SubsystemHold();
        return false;
    }
    Log::Info("Sound through {} at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), spec_.freq,
              int(spec_.channels));
    if (play) Play();
#ifdef __EMSCRIPTEN__
    SetOutputProbe([] { return brindlecote_audio_context_running() != 0; });
#endif
    return true;
}

void AudioDevice::Play() {
    if (id_ == 0 || playing_) return;
    SDL_PauseAudioDevice(id_, 0);
    playing_ = true;
}

void AudioDevice::Close() {
    playing_ = false;
    if (id_ != 0) {
        // Closing waits for a callback that is running, so the mixer is never read after this returns.
        SDL_CloseAudioDevice(id_);
        id_ = 0;
        SetOutputProbe({});
    }
    subsystem_ = render::SubsystemHold();
}

}  // namespace engine::audio
