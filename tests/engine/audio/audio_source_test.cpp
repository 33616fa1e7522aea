/*
 * Plays sources through a known number of frames of known length and checks the position, the
 * playing state, the one-shot count and the end event they report. Silent clips serve where only
 * timing matters; clips of constant or rising samples serve where the main mixer is rendered and
 * its output shows what sounds. Frames without a step length are 1/60 s each. Many steps are
 * quarters of a second, which floats add exactly, so those positions can be compared for equality.
 */
#include <cmath>
#include <vector>

#include "audio_fixture.h"

using namespace engine;

namespace {

// Records what game code would see of a source in its Update: the position, and whether it plays.
class Watcher : public Component {
  public:
    // Must be set before the first frame, since Update reads through it unchecked.
    AudioSource* source = nullptr;
    std::vector<float> times;
    std::vector<bool> playing;

  protected:
    // Adds to both lists together, so the same index in each is the same frame.
    void Update() override {
        times.push_back(source->time());
        playing.push_back(source->isPlaying());
    }
};

class AudioSourcePlayback : public enginetest::AudioTest {};

TEST_F(AudioSourcePlayback, ForwardRunOutShowsTheLengthOnExactlyOneFrameThenRestsAtZero) {
    // A length of 1 at steps of 0.25 lands on the end exactly. A length of 2.5 at steps of 0.7
    // reaches 2.1 and would then be at 2.8, yet has to show 2.5.
    struct Case {
        float length;
        float dt;
    };
    // Exact steps, and steps that overshoot the end.
    for (const Case c :
         {Case{1.0f, 0.25f}, Case{1.0f, 1.0f / 60}, Case{0.37f, 1.0f / 30}, Case{2.5f, 0.7f}}) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " dt " << c.dt);
        AudioSource& source = NewSource();
        Watcher& watcher = source.gameObject().AddComponent<Watcher>();
        watcher.source = &source;
        int ends = 0;
        // When handlers run the position already stands at the length, even if the step went past
        // it.
        auto sub = source.onEnd.Subscribe([&] {
            ++ends;
            EXPECT_EQ(source.time(), source.length());
        });
        source.SetClip(AudioClip::Silent("clip", c.length));
        source.Play();
        // Enough frames to run out, and five more to see the source at rest: 2.5 / 0.7 rounds up
        // to 4, giving 9.
        const int frames = int(std::ceil(c.length / c.dt)) + 5;
        Frames(frames, c.dt);

        int atLength = 0;
        for (std::size_t i = 0; i < watcher.times.size(); ++i) {
            // Compared exactly on purpose: the end must show the clip's own length, not a sum of
            // steps that comes close to it.
            if (watcher.times[i] == c.length) {
                ++atLength;
                EXPECT_FALSE(watcher.playing[i]);
                // Keeps the look at the next frame inside the list.
                ASSERT_LT(i + 1, watcher.times.size());
                EXPECT_EQ(watcher.times[i + 1], 0.0f);
            } else {
                EXPECT_LT(watcher.times[i], c.length);
            }
        }
        EXPECT_EQ(atLength, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.time(), 0.0f);
        // Each case removes its source and runs a frame, so the next case begins without it.
        Destroy(source.gameObject());
        Frames(1);
    }
}

// A source at rest is left out of the audio pass, and one started during the pass (by another's end)
// is advanced in it exactly when it comes after the source that ended, as when every source was walked.
TEST_F(AudioSourcePlayback, ASourceStartedByAnotherOnesEndAdvancesFromItsPlaceInTheOrder) {
    struct Case {
        const char* name;
        bool startedComesFirst;
        float expected;  // its position after the frame it was started in
    };
    for (const Case c : {Case{"behind the one that ended", true, 0.0f}, Case{"after it", false, 0.25f}}) {
        SCOPED_TRACE(c.name);
        AudioSource& first = NewSource("First");
        AudioSource& second = NewSource("Second");
        // First is created before Second, and the pass visits them in that order. When Second
        // ends, First has already had its turn and stays at 0 until the next frame; when First
        // ends, Second is still to come and moves 0.25 s in the same frame.
        AudioSource& ender = c.startedComesFirst ? second : first;
        AudioSource& started = c.startedComesFirst ? first : second;
        ender.SetClip(AudioClip::Silent("short", 0.5f));
        started.SetClip(AudioClip::Silent("long", 10.0f));
        auto sub = ender.onEnd.Subscribe([&] { started.Play(); });
        ender.Play();
        Frames(2, 0.25f);  // ends in the second frame
        EXPECT_TRUE(started.isPlaying());
        EXPECT_EQ(started.time(), c.expected);
        Frames(1, 0.25f);
        EXPECT_EQ(started.time(), c.expected + 0.25f);
        // The ender has had its one frame at the length and is back at zero.
        EXPECT_EQ(ender.time(), 0.0f);
        Destroy(first.gameObject());
        Destroy(second.gameObject());
        Frames(1);
    }
}

TEST_F(AudioSourcePlayback, PausingTheGameRightAfterTheEndStillLeavesOnlyOneFrameAtTheLength) {
    AudioSource& source = NewSource();
    source.SetClip(AudioClip::Silent("clip", 0.5f));
    source.Play();
    Frames(2, 0.25f);
    ASSERT_EQ(source.time(), 0.5f);
    // No scaled time passes from here on, yet the step from the length back to zero must still
    // happen.
    Time::setTimeScale(0);
    Frames(1);
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourcePlayback, BackwardPlayStopsAtExactlyZeroWithoutAnEndEvent) {
    AudioSource& source = NewSource();
    int ends = 0;
    auto sub = source.onEnd.Subscribe([&] { ++ends; });
    source.SetClip(AudioClip::Silent("tune", 3.0f));
    source.Play();
    Frames(60);  // about 1 s forward
    source.SetPitch(-5);
    Frames(11);  // 11 frames at -5 take 0.9166 s back: not yet at the start
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.time(), 0.0f);
    // Each frame takes back 5/60 s, so the twelfth arrives at about zero. Rounding may leave it a
    // hair short, hence one frame more.
    Frames(2);
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_FALSE(source.isPlaying());
    // The position must not go on below zero, nor may the end event come late.
    Frames(3);
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(ends, 0);

    // Released at the start, forward play begins again from 0.
    source.SetPitch(1);
    source.Play();
    Frames(1);
    EXPECT_NEAR(source.time(), 1.0f / 60, 1e-6);
}

TEST_F(AudioSourcePlayback, TimeScaleZeroFreezesPositionAndSilencesTheMix) {
    AudioSource& source = NewSource();
    source.SetClip(AudioClip::FromSamples("hum", 1, 1000, std::vector<float>(5000, 0.5f)));
    source.Play();
    Frames(30);
    // Read before the mix is rendered, so the later comparison also shows that rendering does not
    // move the reported position.
    const float before = source.time();
    std::vector<float> out(200);
    // Rendered at the clip's own rate of 1000 Hz. Only the last of the 200 samples is checked, so
    // a short ramp at the start of the block would not matter.
    audio::Mixer::Main().Render(out.data(), 200, 1, 1000);
    EXPECT_FLOAT_EQ(out.back(), 0.5f);

    Time::setTimeScale(0);
    Frames(120);
    EXPECT_EQ(source.time(), before);
    EXPECT_TRUE(source.isPlaying());
    audio::Mixer::Main().Render(out.data(), 200, 1, 1000);
    EXPECT_EQ(out.back(), 0.0f);

    Time::setTimeScale(1);
    Frames(1);
    EXPECT_NEAR(source.time(), before + 1.0f / 60, 1e-5);
}

TEST_F(AudioSourcePlayback, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& source = NewSource();
    auto hum = AudioClip::FromSamples("hum", 1, 1000, std::vector<float>(4000, 0.25f));
    auto knock = AudioClip::FromSamples("knock", 1, 1000, std::vector<float>(500, 0.25f));
    source.SetClip(hum);
    source.Play();
    source.PlayOneShot(knock);
    // The second argument is the volume: 0.25 * 0.5 gives the 0.125 in the sum below.
    source.PlayOneShot(knock, 0.5f);
    EXPECT_EQ(source.clip(), hum);
    EXPECT_EQ(source.oneShotCount(), 2u);
    Frames(1);

    std::vector<float> out(100);
    audio::Mixer::Main().Render(out.data(), 100, 1, 1000);
    EXPECT_FLOAT_EQ(out.back(), 0.25f + 0.25f + 0.125f);

    // A new clip from the start leaves the one-shots playing; they end on their own.
    source.Play();
    EXPECT_EQ(source.oneShotCount(), 2u);
    // With the frame above this makes 31/60 s, just past the 0.5 s of the knocks and far from the
    // 4 s of the hum.
    Frames(30);
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_TRUE(source.isPlaying());
    // Stop ends one-shots too.
    source.PlayOneShot(knock);
    source.Stop();
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(AudioSourcePlayback, StopRewindsSoTheNextPlayStartsFromTheTop) {
    AudioSource& source = NewSource();
    source.SetClip(AudioClip::Silent("tune", 4.0f));
    source.Play();
    // Moves the source to 1 s, so that a Stop that kept the position would show in both checks
    // below.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(source.time(), 1.0f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    source.Play();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
}

TEST_F(AudioSourcePlayback, APausedOneShotWaitsOutThePauseAndThenPlaysItsRest) {
    AudioSource& source = NewSource();
    source.PlayOneShot(AudioClip::Silent("knock", 0.5f));
    Frames(1, 0.25f);
    source.Pause();
    Frames(8, 0.25f);  // four times its length
    // Half of the one-shot had played before the pause. Had the 2 s of pause counted, it would be
    // gone by now; the 0.25 s it has left runs out in the single frame after UnPause.
    EXPECT_EQ(source.oneShotCount(), 1u);
    source.UnPause();
    Frames(1, 0.25f);
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(AudioSourcePlayback, AOneShotTakenUpPartWayStartsThereAndEndsOnTime) {
    AudioSource& source = NewSource();
    // Sample i is i / 1000: the mix tells where the one-shot is.
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000;
    auto clip = AudioClip::FromSamples("ramp", 1, 1000, ramp);
    // The third argument is the starting point in seconds, so this begins at sample 600.
    source.PlayOneShot(clip, 1, 0.6f);
    source.PlayOneShot(clip, 1, 1.5f);  // past its end: nothing
    EXPECT_EQ(source.oneShotCount(), 1u);
    Frames(1);
    std::vector<float> out(10);
    audio::Mixer::Main().Render(out.data(), 10, 1, 1000);
    // The tenth sample rendered is number 609. The frame before it does not shift this: 1/60 s
    // more would give about 0.626.
    EXPECT_NEAR(out[9], 0.609f, 1e-4);
    // 23 frames so far make 0.6 + 0.383 s, just short of the end at 1 s. Two more go safely past
    // it, whichever way the 24th rounds.
    Frames(22);  // 0.6 + 24 / 60 s reaches the end
    EXPECT_EQ(source.oneShotCount(), 1u);
    Frames(2);
    EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(AudioSourcePlayback, ASourceOnUnscaledTimeGoesOnWhileTheGameIsPaused) {
    auto hum = AudioClip::FromSamples("hum", 1, 1000, std::vector<float>(5000, 0.25f));
    AudioSource& held = NewSource("Held");
    AudioSource& going = NewSource("Going");
    going.useUnscaledTime = true;
    for (AudioSource* s : {&held, &going}) {
        s->SetClip(hum);
        s->Play();
    }
    Time::setTimeScale(0);
    Frames(60);
    EXPECT_EQ(held.time(), 0.0f);
    // Sixty frames of 1/60 s, counted in full although the time scale is zero.
    EXPECT_NEAR(going.time(), 1.0f, 1e-4);
    std::vector<float> out(200);
    audio::Mixer::Main().Render(out.data(), 200, 1, 1000);
    // Both sources sounding would give 0.5.
    EXPECT_FLOAT_EQ(out.back(), 0.25f) << "only the unscaled one sounds";
    Time::setTimeScale(1);
}

TEST_F(AudioSourcePlayback, PlayResumesAPauseRestartsARunAndReplaysAnEndedClip) {
    AudioSource& source = NewSource();
    source.SetClip(AudioClip::Silent("call", 1.0f));
    source.Play();
    Frames(2, 0.25f);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    Frames(2, 0.25f);
    EXPECT_EQ(source.time(), 0.5f);
    source.Play();  // resumes where it was
    Frames(1, 0.25f);
    EXPECT_EQ(source.time(), 0.75f);
    // Play has three meanings here: after a pause it goes on, on a playing source it rewinds at
    // once, and after an end it starts over.
    source.Play();  // playing: from the start
    EXPECT_EQ(source.time(), 0.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(source.time(), 1.0f);
    source.Play();  // on the frame it reports the end: from the start again, and it stays playing
    Frames(2, 0.25f);
    EXPECT_EQ(source.time(), 0.5f);
    EXPECT_TRUE(source.isPlaying());

    // A stopped source starts from a position set while stopped.
    source.Stop();
    // Set after Stop, which would otherwise rewind it to zero. Play keeps the 0.25, and one frame
    // makes it 0.5.
    source.SetTime(0.25f);
    source.Play();
    Frames(1, 0.25f);
    EXPECT_EQ(source.time(), 0.5f);
}

TEST_F(AudioSourcePlayback, EndEventOncePerRunOutAndNeverWhileLooping) {
    AudioSource& source = NewSource();
    int ends = 0;
    auto sub = source.onEnd.Subscribe([&] { ++ends; });
    source.SetClip(AudioClip::Silent("loop", 0.5f));
    source.SetLoop(true);
    source.Play();
    Frames(7, 0.2f);  // 1.4 s: wrapped twice
    EXPECT_EQ(ends, 0);
    // 1.4 s less two lengths of 0.5 s.
    EXPECT_NEAR(source.time(), 0.4f, 1e-5);
    EXPECT_TRUE(source.isPlaying());

    source.SetLoop(false);
    // Rewinds from 0.4, so the clip ends in the third frame. The seven frames left over show that
    // a source at rest does not report its end again.
    source.Play();
    Frames(10, 0.2f);
    EXPECT_EQ(ends, 1);
    source.Play();
    Frames(10, 0.2f);
    EXPECT_EQ(ends, 2);

    // An end handler that restarts the clip keeps it going without a frame at the length.
    sub = source.onEnd.Subscribe([&] {
        // Takes the place of the first handler; with both subscribed the count would not stop at
        // 5. It goes from 2 to 3 and 4, restarting each time, and at 5 lets the clip rest. That
        // takes about 9 of the 20 frames.
        ++ends;
        if (ends < 5) source.Play();
    });
    source.Play();
    Frames(20, 0.2f);
    EXPECT_EQ(ends, 5);
}

TEST_F(AudioSourcePlayback, InactiveSourcesHoldTheirPlace) {
    AudioSource& source = NewSource();
    source.SetClip(AudioClip::Silent("music", 10.0f));
    source.Play();
    Frames(4, 0.25f);
    source.gameObject().SetActive(false);
    Frames(4, 0.25f);
    // Four inactive frames would have added another second. No new Play is needed once the object
    // is active again.
    EXPECT_EQ(source.time(), 1.0f);
    source.gameObject().SetActive(true);
    Frames(1, 0.25f);
    EXPECT_EQ(source.time(), 1.25f);
}

TEST_F(AudioSourcePlayback, PlayOnAwakeStartsWithTheScene) {
    // playOnAwake is set while the scene is being built, before it starts. This scene takes the
    // place of the fixture's, and scene_ is not updated, so the source is looked up through the
    // current scene.
    AudioSourcePlayback::LoadBuilt("AudioAwake", [](Scene& s) {
        auto& source = s.Create("Music").AddComponent<AudioSource>();
        source.SetClip(AudioClip::Silent("music", 10.0f));
        source.playOnAwake = true;
    });
    auto* source = SceneManager::Current()->Find("Music")->GetComponent<AudioSource>();
    // Already playing before any frame has run, so the first frame counts in full.
    EXPECT_TRUE(source->isPlaying());
    Frames(1, 0.5f);
    EXPECT_EQ(source->time(), 0.5f);
}

}  // namespace
