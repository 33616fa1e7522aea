#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using engine::audio::Mixer;
using engine::audio::Voice;

namespace {

constexpr int kRate = 1000;  // 5 ms ramps are 5 frames at this rate
constexpr int kRamp = 5;

// A mono clip whose sample i is i / 1000: positions can be read back from the output.
AudioClipRef Ramp(int frames = 2000) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[std::size_t(i)] = float(i) / 1000.0f;
    return AudioClip::FromSamples("ramp", 1, kRate, std::move(s));
}
AudioClipRef Constant(float value, int frames = 4000, int channels = 1) {
    return AudioClip::FromSamples("const", channels, kRate,
                                  std::vector<float>(std::size_t(frames * channels), value));
}

std::vector<float> Render(Mixer& mixer, int frames, int channels = 1, int rate = kRate) {
    std::vector<float> out(std::size_t(frames * channels), 99.0f);
    mixer.Render(out.data(), frames, channels, rate);
    return out;
}

void Publish(Mixer& mixer, std::vector<Voice> voices) {
    mixer.Publish(voices);
}

TEST(AudioMixer, ResamplesBySpeedInBothDirectionsAfterTheRampIn) {
    struct Case {
        float speed;
        double start;        // seconds
        int rate;            // output rate
        float expectedStep;  // change of the output per frame once ramped in
    };
    for (const Case c :
         {Case{1, 0.1, kRate, 0.001f}, Case{2, 0.1, kRate, 0.002f}, Case{0.5f, 0.1, kRate, 0.0005f},
          Case{-1, 0.9, kRate, -0.001f}, Case{-5, 0.9, kRate, -0.005f}, Case{1, 0.1, 2000, 0.0005f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " rate " << c.rate);
        Mixer mixer;
        Publish(mixer, {{1, 0, Ramp(), c.start, c.speed, 1.0f, false}});
        const auto out = Render(mixer, 40, 1, c.rate);
        // Ramping in: the gain rises over the ramp and never overshoots the clip's own value.
        EXPECT_LT(std::abs(out[0]), float(c.start) * 0.5f);
        const int rampFrames = int(std::ceil(Mixer::kRampSeconds * c.rate));
        EXPECT_NEAR(out[std::size_t(rampFrames)], float(c.start) + c.expectedStep * float(rampFrames), 1e-4);
        for (std::size_t i = std::size_t(rampFrames) + 1; i < out.size(); ++i)
            EXPECT_NEAR(out[i] - out[i - 1], c.expectedStep, 1e-5) << "frame " << i;
    }
}

TEST(AudioMixer, ChannelLayoutsMapMonoToBothSidesAndStereoToTheMean) {
    std::vector<float> stereo;
    for (int i = 0; i < 100; ++i) stereo.insert(stereo.end(), {0.2f, 0.6f});
    auto clip = AudioClip::FromSamples("lr", 2, kRate, stereo);

    Mixer toStereo;
    Publish(toStereo, {{1, 0, clip, 0, 1, 1, false}, {2, 0, Constant(0.1f), 0, 1, 1, false}});
    auto out = Render(toStereo, 20, 2);
    EXPECT_FLOAT_EQ(out[2 * 19], 0.3f);
    EXPECT_FLOAT_EQ(out[2 * 19 + 1], 0.7f);

    Mixer toMono;
    Publish(toMono, {{1, 0, clip, 0, 1, 1, false}});
    out = Render(toMono, 20, 1);
    EXPECT_FLOAT_EQ(out[19], 0.4f);

    // Extra device channels stay silent; the sum is limited under the device's full scale.
    Mixer toQuad;
    Publish(toQuad, {{1, 0, Constant(0.8f), 0, 1, 1, false}, {2, 0, Constant(0.8f), 0, 1, 1, false}});
    out = Render(toQuad, 20, 4);
    EXPECT_LT(out[4 * 19], 1.0f);
    EXPECT_GT(out[4 * 19], 0.9f);
    EXPECT_EQ(out[4 * 19 + 2], 0.0f);
    EXPECT_EQ(out[4 * 19 + 3], 0.0f);
}

TEST(AudioMixer, PanTurnsTheFarSideDown) {
    struct Case {
        float pan, left, right;
    };
    for (const Case c : {Case{0, 0.5f, 0.5f}, Case{-1, 0.5f, 0}, Case{1, 0, 0.5f}, Case{-0.6f, 0.5f, 0.2f},
                         Case{0.5f, 0.25f, 0.5f}, Case{-7, 0.5f, 0}}) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan);
        Mixer mixer;
        Voice v{1, 0, Constant(0.5f), 0, 1, 1, false};
        v.pan = c.pan;
        Publish(mixer, {v});
        const auto out = Render(mixer, 20, 2);
        EXPECT_NEAR(out[2 * 19], c.left, 1e-6);
        EXPECT_NEAR(out[2 * 19 + 1], c.right, 1e-6);
    }
}

TEST(AudioMixer, DroppedVoicesFadeOutAndAreForgotten) {
    Mixer mixer;
    Publish(mixer, {{7, 0, Constant(0.5f), 0, 1, 1, false}});
    Render(mixer, 50);
    Publish(mixer, {});
    const auto out = Render(mixer, 20);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_LT(out[0], 0.5f);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
    EXPECT_EQ(out[kRamp], 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST(AudioMixer, ASeekCrossfadesWithoutADip) {
    Mixer mixer;
    Publish(mixer, {{3, 0, Constant(0.5f), 0.2, 1, 1, false}});
    Render(mixer, 50);
    // Same voice, a new seek count: old and new positions cross-fade, and on a steady clip they sum to one.
    Publish(mixer, {{3, 1, Constant(0.5f), 2.0, 1, 1, false}});
    auto out = Render(mixer, 30);
    for (float v : out) EXPECT_NEAR(v, 0.5f, 1e-5);
    EXPECT_EQ(mixer.activeVoices(), 1u);

    // On the ramp clip the output lands on the new position.
    Mixer ramp;
    Publish(ramp, {{3, 0, Ramp(), 0.2, 1, 1, false}});
    Render(ramp, 50);
    Publish(ramp, {{3, 1, Ramp(), 0.8, 1, 1, false}});
    out = Render(ramp, 30);
    EXPECT_NEAR(out[10], 0.81f, 1e-4);
}

TEST(AudioMixer, FollowsTheFrameLoopOnlyWhenItDriftsTooFar) {
    Mixer mixer;
    auto clip = Ramp();
    Publish(mixer, {{4, 0, clip, 0.1, 1, 1, false}});
    auto out = Render(mixer, 100);
    // The frame loop lags by a few milliseconds: the voice keeps its own, continuous position.
    Publish(mixer, {{4, 0, clip, 0.19, 1, 1, false}});
    out = Render(mixer, 10);
    EXPECT_NEAR(out[0], 0.2f, 1e-4);
    // A frame loop far ahead (a hitch) pulls it over.
    Publish(mixer, {{4, 0, clip, 0.9, 1, 1, false}});
    out = Render(mixer, 20);
    EXPECT_NEAR(out[19], 0.919f, 1e-4);
}

TEST(AudioMixer, MutedAndHeldVoicesKeepTheirPlace) {
    Mixer mixer;
    auto clip = Ramp();
    Publish(mixer, {{5, 0, clip, 0.1, 1, 0.0f, false}});  // muted: silent, still running
    auto out = Render(mixer, 100);
    for (float v : out) EXPECT_EQ(v, 0.0f);
    Publish(mixer, {{5, 0, clip, 0.2, 1, 1.0f, false}});
    out = Render(mixer, 10);
    EXPECT_NEAR(out[9], 0.209f, 1e-4);

    // Speed 0 (the game is paused): fades out, holds its position, fades back in where it was.
    Publish(mixer, {{5, 0, clip, 0.21, 0, 1.0f, false}});
    out = Render(mixer, 100);
    EXPECT_EQ(out[99], 0.0f);
    Publish(mixer, {{5, 0, clip, 0.21, 1, 1.0f, false}});
    out = Render(mixer, 10);
    EXPECT_NEAR(out[9], 0.219f, 2e-3);
}

TEST(AudioMixer, NonLoopingVoicesGoSilentAtTheEndAndLoopingOnesWrap) {
    Mixer once;
    auto shortClip = Constant(0.5f, 20);
    Publish(once, {{1, 0, shortClip, 0, 1, 1, false}});
    auto out = Render(once, 40);
    EXPECT_FLOAT_EQ(out[19], 0.5f);
    for (std::size_t i = 20; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f);
    // Still listed by the frame loop (it has not noticed the end yet): it does not start again.
    Publish(once, {{1, 0, shortClip, 0.019, 1, 1, false}});
    out = Render(once, 10);
    for (float v : out) EXPECT_EQ(v, 0.0f);

    Mixer looping;
    Publish(looping, {{1, 0, Ramp(100), 0.05, 1, 1, true}});
    out = Render(looping, 120);
    EXPECT_NEAR(out[49], 0.099f, 1e-4);
    EXPECT_NEAR(out[51], 0.001f, 1e-4);
    EXPECT_NEAR(out[119], 0.069f, 1e-4);
}

TEST(AudioMixer, MasterGainAndSilentClips) {
    Mixer mixer;
    mixer.SetMasterGain(0.5f);
    Publish(mixer,
            {{1, 0, Constant(0.5f), 0, 1, 1, false}, {2, 0, AudioClip::Silent("gap", 1), 0, 1, 1, false}});
    const auto out = Render(mixer, 20);
    EXPECT_FLOAT_EQ(out[19], 0.25f);
    // Degenerate device calls leave the buffer alone or silent, never crash.
    mixer.Render(nullptr, 10, 2, kRate);
    std::vector<float> buf(4, 1.0f);
    mixer.Render(buf.data(), 2, 2, 0);
    for (float v : buf) EXPECT_EQ(v, 0.0f);
}

}  // namespace

// The ramp again, streamed: a block at a time, counting how often the mixer asks.
struct RampStream : ClipStream {
    int* reads;
    explicit RampStream(int* r) : reads(r) {}
    std::size_t Read(std::size_t first, std::size_t count, float* out) override {
        ++*reads;
        for (std::size_t i = 0; i < count; ++i) out[i] = float(first + i) / 1000.0f;
        return count;
    }
};

TEST(AudioMixer, AStreamedClipSoundsTheSameAsADecodedOneInBothDirections) {
    // Long enough that forward and backward play both cross blocks of the window.
    constexpr int kFrames = 20000;
    for (const float speed : {1.0f, 2.5f, -1.0f, -3.0f}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        int reads = 0;
        const double start = speed > 0 ? 1.0 : 19.0;
        Mixer decoded, streamed;
        Publish(decoded, {{1, 0, Ramp(kFrames), start, speed, 1.0f, false}});
        Publish(streamed,
                {{1, 0, AudioClip::Streamed("ramp", 1, kRate, kFrames, std::make_unique<RampStream>(&reads)),
                  start, speed, 1.0f, false}});
        for (int chunk = 0; chunk < 6; ++chunk) {
            const auto a = Render(decoded, 1000), b = Render(streamed, 1000);
            for (std::size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(a[i], b[i]) << "chunk " << chunk << " frame " << i;
        }
        // A block per 4096 frames of travel, not one per frame.
        EXPECT_LE(reads, int(std::abs(speed) * 6000 / 4096) + 2);
    }
}
