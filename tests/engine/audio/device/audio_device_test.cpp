#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/device/AudioDevice.h"
#include "engine/core/Log.h"

using engine::audio::AudioDevice;

namespace {
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        engine::Log::SetEcho(false);
        engine::Log::SetListener([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogLines() {
        engine::Log::SetListener(nullptr);
        engine::Log::SetEcho(true);
    }
};
}  // namespace

TEST(AudioDeviceTest, PlaysTheMixerThroughTheDevice) {
    // The tests run with SDL's dummy driver, which opens like a real card.
    AudioDevice device;
    ASSERT_TRUE(device.Open()) << SDL_GetError();
    EXPECT_TRUE(device.isOpen());
    EXPECT_GT(device.sampleRate(), 0);
    EXPECT_GT(device.channels(), 0);
    device.Close();
    EXPECT_FALSE(device.isOpen());

    // With the device closed no audio thread runs, so the callback can be driven by hand.
    std::vector<float> tone(4800, 0.5f);
    std::vector<engine::audio::Voice> voices(1);
    voices[0].id = 1;
    voices[0].clip = engine::AudioClip::FromSamples("tone", 1, 48000, tone);
    engine::audio::Mixer::Main().Publish(voices);
    std::vector<float> buffer(std::size_t(512 * device.channels()), 9.0f);
    AudioDevice::Fill(&device, reinterpret_cast<Uint8*>(buffer.data()), int(buffer.size() * sizeof(float)));
    // Fades in over a few milliseconds, then plays the tone on every channel.
    EXPECT_NEAR(buffer[buffer.size() - 1], 0.5f, 1e-3f);
    EXPECT_NEAR(buffer[buffer.size() - 2], 0.5f, 1e-3f);
    for (float s : buffer) EXPECT_LE(s, 0.5f + 1e-4f);
    engine::audio::Mixer::Main().Reset();
}

// The window opens the device silent and starts it after its first picture: until then the device's
// thread takes nothing from the mixer (no clip is decoded), and from then on it plays.
TEST(AudioDeviceTest, ADeviceOpenedSilentTakesNothingFromTheMixerUntilItPlays) {
    std::vector<float> tone(48000, 0.5f);
    std::vector<engine::audio::Voice> voices(1);
    voices[0].id = 1;
    voices[0].clip = engine::AudioClip::FromSamples("tone", 1, 48000, tone);
    engine::audio::Mixer& mixer = engine::audio::Mixer::Main();
    mixer.Publish(voices);
    // SDL's dummy device asks for a buffer about every 21 ms while it plays; the mixer is read only
    // once the device is closed, when its thread has stopped.
    AudioDevice device;
    ASSERT_TRUE(device.Open(false)) << SDL_GetError();
    SDL_Delay(150);
    device.Close();
    EXPECT_EQ(mixer.activeVoices(), 0u);

    // A busy machine may be slow to run the device's thread: it is given a few tries.
    for (int i = 0; i < 20 && mixer.activeVoices() == 0; ++i) {
        ASSERT_TRUE(device.Open(false)) << SDL_GetError();
        device.Play();
        device.Play();  // a second call changes nothing
        SDL_Delay(100);
        device.Close();
    }
    EXPECT_EQ(mixer.activeVoices(), 1u);
    mixer.Reset();
}

TEST(AudioDeviceTest, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogLines log;
    AudioDevice a, b;
    EXPECT_FALSE(a.Open());
    EXPECT_FALSE(b.Open());
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silently"), std::string::npos) << log.lines[0];
}
