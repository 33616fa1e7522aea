#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "audio_fixture.h"
#include "engine/audio/AudioChannels.h"

using engine::audio::Limiter;

namespace {

constexpr int kRate = 48000;

// A stereo sine of the given peak, `seconds` long.
std::vector<float> Sine(float peak, float seconds, float hz = 220) {
    std::vector<float> out;
    const int frames = int(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float v = peak * std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / kRate);
        out.insert(out.end(), {v, v});
    }
    return out;
}

float Peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(AudioLimiter, NothingReachesFullScaleAndLoudStaysLoud) {
    // From a little over the knee to far past anything the game sums to.
    for (const float level : {0.95f, 1.0f, 1.5f, 3.0f, 10.0f, 1000.0f}) {
        SCOPED_TRACE(testing::Message() << "peak " << level);
        Limiter limiter;
        auto s = Sine(level, 0.5f);
        limiter.Process(s.data(), int(s.size() / 2), 2, kRate);
        EXPECT_LT(Peak(s), Limiter::kCeiling + 1e-6f);
        // Still loud: the peaks come out at least at the knee, more for louder sums.
        EXPECT_GE(Peak(s), std::min(level, 0.9f) * 0.95f);
        EXPECT_GE(Peak(s), Limiter::Curve(level) * 0.97f);
    }
}

TEST(AudioLimiter, BelowTheKneeItChangesNothingAndItRecoversAfterALoudMoment) {
    Limiter limiter;
    auto quiet = Sine(0.9f, 0.2f);
    const auto original = quiet;
    limiter.Process(quiet.data(), int(quiet.size() / 2), 2, kRate);
    EXPECT_EQ(quiet, original) << "bit for bit under the knee";

    auto loud = Sine(2.0f, 0.1f);
    limiter.Process(loud.data(), int(loud.size() / 2), 2, kRate);
    EXPECT_LT(limiter.gain(), 0.5f);
    // Right after, the quiet sound is held down too (no pumping back up between the peaks)...
    auto after = Sine(0.5f, 0.01f);
    limiter.Process(after.data(), int(after.size() / 2), 2, kRate);
    EXPECT_LT(Peak(after), 0.3f);
    // ...and some seconds later it is untouched again.
    auto later = Sine(0.5f, 3.0f);
    limiter.Process(later.data(), int(later.size() / 2), 2, kRate);
    const auto clean = Sine(0.5f, 3.0f);
    EXPECT_EQ(std::vector<float>(later.end() - 2000, later.end()),
              std::vector<float>(clean.end() - 2000, clean.end()));
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(AudioLimiter, KneeIsSmoothAndStaysUnderTheCeiling) {
    EXPECT_EQ(Limiter::Curve(0.5f), 0.5f);
    EXPECT_EQ(Limiter::Curve(Limiter::kKnee), Limiter::kKnee);
    EXPECT_NEAR(Limiter::Curve(Limiter::kKnee + 1e-3f), Limiter::kKnee + 1e-3f, 1e-5f);
    float last = 0;
    for (float x = Limiter::kKnee + 0.01f; x < 50; x *= 1.1f) {
        EXPECT_GE(Limiter::Curve(x), last);
        EXPECT_LE(Limiter::Curve(x), Limiter::kCeiling);
        last = Limiter::Curve(x);
    }
}

TEST(AudioLimiter, WhatIsNotANumberComesOutAsSilence) {
    Limiter limiter;
    std::vector<float> s{0.2f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 0.1f};
    limiter.Process(s.data(), 2, 2, kRate);
    EXPECT_EQ(s, (std::vector<float>{0.2f, 0.0f, 0.0f, 0.1f}));
}

// Through the whole bus: sources on their channels, summed, limited.
class MasterBus : public enginetest::AudioTest {
  protected:
    void TearDown() override {
        engine::audio::ResetChannelVolumes();
        AudioTest::TearDown();
    }
    float PeakOfMix(int frames = 4800) {
        std::vector<float> out(std::size_t(frames) * 2);
        engine::audio::Mixer::Main().Render(out.data(), frames, 2, kRate);
        return Peak(out, out.size() / 2);  // past the ramps
    }
};

TEST_F(MasterBus, LoudSumsStayUnderFullScaleAndChannelVolumesStillCount) {
    using engine::AudioChannel;
    auto loud = engine::AudioClip::FromSamples("loud", 1, kRate, std::vector<float>(kRate * 10, 0.6f));
    auto& effects = NewSource("Effects");
    auto& music = NewSource("Music");
    music.channel = AudioChannel::Music;
    for (auto* s : {&effects, &music}) {
        s->SetClip(loud);
        s->SetLoop(true);
        s->Play();
    }
    Frames(1);
    const float both = PeakOfMix();
    EXPECT_LT(both, 1.0f);
    EXPECT_GT(both, 0.95f) << "still loud";

    // Lower music: the sum falls under the knee, and comes out exact once the limiter has recovered.
    engine::audio::SetChannelVolume(AudioChannel::Music, 0.2f);
    Frames(1);
    PeakOfMix(kRate);
    EXPECT_NEAR(PeakOfMix(), 0.6f * 1.2f, 1e-6f);

    effects.SetVolume(0.25f);
    engine::audio::SetChannelVolume(AudioChannel::Music, 0.0f);
    Frames(1);
    PeakOfMix(kRate);
    EXPECT_NEAR(PeakOfMix(), 0.6f * 0.25f, 1e-6f);
}

}  // namespace
