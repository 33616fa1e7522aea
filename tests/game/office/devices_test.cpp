/*
 * Checks the closet, mask, dictaphone and call button in small scenes built in code, with just the
 * components a test needs. A test first sets what the scene reads as it starts, such as the night,
 * the difficulty or a recording written as a WAV file, then loads the scene and moves time on with
 * Frames, Seconds or RunUntil. Results are read from the components and, for sounds and events,
 * from a TraceLog opened before the action. The night, the difficulty, the assets folder and the
 * output probe are shared statics, so their order against loading and tear-down matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/resources/temp_assets.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/night_fixture.h"
#include "game/office/CallGarryButton.h"
#include "game/office/Closet.h"
#include "game/office/Dictaphone.h"
#include "game/office/Mask.h"
#include "test_paths.h"

namespace {

using nighttest::kFrame;
using nighttest::NightTest;

// A silent mono WAV of the given length.
void WriteWav(const std::filesystem::path& file, float seconds) {
    // One 16-bit mono sample is 2 bytes, so 10 s at 8000 Hz gives 80000 frames and 160000 bytes.
    const std::uint32_t rate = 8000, frames = std::uint32_t(seconds * float(rate)), bytes = frames * 2;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the samples. Ten seconds give 160036.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // A 16-byte PCM header: format 1, one channel, 8000 samples and 16000 bytes a second, 2 bytes
    // a frame, 16 bits a sample. The comma operator keeps the writes in this order.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    out.write(silence.data(), std::streamsize(silence.size()));
}

// Reads assets from the test's own folder, so a recording is there if the test wrote it;
// WithoutARecordingItStaysDark depends on that.
class OfficeDevices : public NightTest {
  protected:
    void SetUp() override {
        NightTest::SetUp();
        enginetest::TempAssets::LinkFontsAndStrings(folder_ / "assets");
        engine::Resources::SetAssetsFolder(folder_ / "assets");
    }
    void TearDown() override {
        // The assets folder is process-wide: left as it was, later tests in the same run would
        // look in this test's folder.
        engine::Resources::SetAssetsFolder(testpaths::kAssets);
        NightTest::TearDown();
    }
};

TEST_F(OfficeDevices, TheClosetTogglesWithItsSoundAndAForcedOpeningKeepsThePlayerInside) {
    nighttest::TraceLog trace;
    auto build = [](engine::Scene& s) {
        auto& o = s.Create("Closet");
        auto& source = o.AddComponent<engine::AudioSource>();
        source.SetClip(engine::AudioClip::Silent("closet", 1));
        o.AddComponent<engine::Animator>();
        o.AddComponent<Closet>().forceOpenClip = engine::AudioClip::Silent("force", 1);
    };
    Load("Office", build);
    auto* o = engine::SceneManager::Current()->Find("Closet");
    auto& closet = *o->GetComponent<Closet>();
    auto& animator = *o->GetComponent<engine::Animator>();
    closet.Hide();
    EXPECT_TRUE(Closet::IsHiden());
    EXPECT_TRUE(animator.GetBool("isHiden"));
    closet.Hide();
    EXPECT_FALSE(Closet::IsHiden());
    EXPECT_FALSE(animator.GetBool("isHiden"));
    EXPECT_EQ(trace.Events("sound").size(), 2u) << "the closet sounds on each toggle";
    // This third toggle leaves the player hidden, so a ForceOpen that toggled as well would show
    // up as false below.
    closet.Hide();
    closet.ForceOpen();
    EXPECT_TRUE(Closet::IsHiden()) << "forcing it open changes no state";
    EXPECT_EQ(o->GetComponent<engine::AudioSource>()->oneShotCount(), 1u);
    // Three events for three toggles: ForceOpen adds none. The assert guards the index 2 below.
    ASSERT_EQ(trace.Events("hide").size(), 3u);
    EXPECT_EQ(trace.Events("hide")[2]["hidden"], true);
}

TEST_F(OfficeDevices, TheMaskIsSilentWhileTheCamerasAreOpen) {
    nighttest::TraceLog trace;
    Load("Office", [](engine::Scene& s) {
        auto& panel = s.Create("CameraPanel");
        auto& o = s.Create("Mask");
        o.AddComponent<engine::AudioSource>().SetClip(engine::AudioClip::Silent("mask", 1));
        // The panel is still active here, which the mask takes as cameras open, so the first tap
        // is silent and the one after SetActive(false) sounds.
        o.AddComponent<Mask>().CameraPanel = &panel;
    });
    auto& scene = *engine::SceneManager::Current();
    auto& mask = *scene.Find("Mask")->GetComponent<Mask>();
    mask.OnTap();
    EXPECT_EQ(trace.Events("sound").size(), 0u);
    scene.Find("CameraPanel")->SetActive(false);
    mask.OnTap();
    EXPECT_EQ(trace.Events("sound").size(), 1u);
}

class OfficeDictaphone : public OfficeDevices {
  protected:
    // Borrowed pointers into the current scene; a test that loads the office again takes a new
    // Parts.
    struct Parts {
        Dictaphone* dictaphone;
        engine::AudioSource* source;
        engine::Image* image;
        engine::GameObject* panel;
    };
    // Runs the frame on which the call starts, so the night and its recording must be in place
    // before this is called.
    Parts LoadOffice() {
        Load("Office", [this](engine::Scene& s) {
            auto& panel = s.Create("CameraPanel");
            // An active panel would make the dictaphone ignore taps.
            panel.SetActive(false);
            auto& o = s.Create("Dictaphone");
            o.AddComponent<engine::AudioSource>();
            o.AddComponent<engine::Image>();
            auto& d = o.AddComponent<Dictaphone>();
            d.DictaphoneOnSprite = on;
            d.DictaphoneOffSprite = off;
            d.CameraPanel = &panel;
        });
        Frames(1);  // the call starts at the first frame
        auto* o = engine::SceneManager::Current()->Find("Dictaphone");
        return {o->GetComponent<Dictaphone>(), o->GetComponent<engine::AudioSource>(),
                o->GetComponent<engine::Image>(), engine::SceneManager::Current()->Find("CameraPanel")};
    }
    // Compares which sprite object is shown, not its name, so the image must hold the very
    // reference given to the dictaphone.
    bool On(const Parts& p) const { return p.image->sprite == on; }

    engine::SpriteRef on = std::make_shared<engine::Sprite>(engine::Sprite{"on"});
    engine::SpriteRef off = std::make_shared<engine::Sprite>(engine::Sprite{"off"});
};

TEST_F(OfficeDictaphone, PlaysTheNightsCallInTheLanguage) {
    // The resource path has no extension and a capital A, while the recording below is written as
    // audio/calls/en/2.wav.
    EXPECT_EQ(Dictaphone::CallPath("de", 9), "Audio/calls/de/9");
    WriteWav(folder_ / "assets/audio/calls/en/2.wav", 10);
    Parameters::CurrentNight = 2;
    auto p = LoadOffice();
    ASSERT_TRUE(p.source->clip());
    EXPECT_TRUE(p.source->isPlaying());
    EXPECT_TRUE(On(p));
    Seconds(9.9);
    EXPECT_TRUE(On(p));
    // 9.9 + 0.2 puts the clock at 10.1 s, just past the 10 s recording.
    Seconds(0.2);
    EXPECT_FALSE(On(p)) << "off when the call has ended";
    EXPECT_FALSE(p.source->isPlaying());
    // A tap after the end plays the call again, with the on picture for its whole length.
    p.dictaphone->OnTap();
    EXPECT_TRUE(p.source->isPlaying());
    EXPECT_NEAR(p.source->time(), 0, 1e-6);
    Seconds(9.9);
    EXPECT_TRUE(On(p));
    Seconds(0.2);
    EXPECT_FALSE(On(p));
}

TEST_F(OfficeDictaphone, WithoutARecordingItStaysDark) {
    Parameters::CurrentNight = 8;
    auto p = LoadOffice();
    EXPECT_FALSE(On(p));
    // Checked besides On, which would also be false if the image had no sprite at all.
    EXPECT_EQ(p.image->sprite, off);
    p.dictaphone->OnTap();
    EXPECT_FALSE(p.source->isPlaying());
    EXPECT_EQ(p.image->sprite, off);
}

TEST_F(OfficeDictaphone, PausesAndResumesAndOnlyTheLastResumeTimesThePicture) {
    WriteWav(folder_ / "assets/audio/calls/en/1.wav", 10);
    auto p = LoadOffice();
    Seconds(2);
    p.dictaphone->OnTap();
    EXPECT_FALSE(p.source->isPlaying());
    EXPECT_FALSE(On(p));
    const float at = p.source->time();
    // Longer than the 8 s left of the call, so an end timed from the first start would fall due
    // within the pause.
    Seconds(20);
    EXPECT_EQ(p.source->time(), at) << "a paused call keeps its place";
    p.dictaphone->OnTap();
    EXPECT_TRUE(On(p));
    EXPECT_EQ(p.source->time(), at);
    // Both taps of a round fall between two frames, so only the second of play counts: the call
    // moves from about 2 s to about 5 s, leaving about 5 s.
    for (int i = 0; i < 3; ++i) {  // quick pauses and resumes
        Seconds(1);
        p.dictaphone->OnTap();
        p.dictaphone->OnTap();
    }
    // Taken from the source itself, so frame rounding in the waits above does not add up.
    const double remaining = p.source->length() - p.source->time();
    Seconds(remaining - 0.1);
    EXPECT_TRUE(On(p)) << "no earlier sprite change turns it off";
    Seconds(0.2);
    EXPECT_FALSE(On(p));
}

TEST_F(OfficeDictaphone, IgnoresTapsWhileTheCamerasAreOpen) {
    WriteWav(folder_ / "assets/audio/calls/en/1.wav", 10);
    auto p = LoadOffice();
    p.panel->SetActive(true);
    // The call is already playing, so an accepted tap would pause it.
    p.dictaphone->OnTap();
    EXPECT_TRUE(p.source->isPlaying());
}

// A browser's sound output, suspended until the test lets it run.
class OfficeDictaphoneBeforeTheSound : public OfficeDictaphone {
  protected:
    void SetUp() override {
        OfficeDictaphone::SetUp();
        // The probe reads running on each call, so a test lets the output start by setting the
        // flag.
        engine::audio::SetOutputProbe([this] { return running; });
        WriteWav(folder_ / "assets/audio/calls/en/1.wav", 10);
    }
    void TearDown() override {
        // The probe holds this, so it must be removed before the fixture is destroyed.
        engine::audio::SetOutputProbe({});
        OfficeDictaphone::TearDown();
    }
    bool running = false;
};

TEST_F(OfficeDictaphoneBeforeTheSound, TheCallWaitsForTheOutputAndThenPlaysWhole) {
    auto p = LoadOffice();
    Seconds(3);
    EXPECT_FALSE(p.source->isPlaying()) << "nothing of the call plays unheard";
    EXPECT_FALSE(On(p));
    running = true;
    Frames(1);
    EXPECT_TRUE(p.source->isPlaying());
    EXPECT_LT(p.source->time(), 2 * kFrame) << "from its first word";
    EXPECT_TRUE(On(p));
    // A picture timed from the scene's load would go dark 10 s after it, about 7 s after this
    // start, so still being on at 9.8 s proves the timing.
    Seconds(9.8);
    EXPECT_TRUE(On(p)) << "the picture follows the call from when it started";
    Seconds(0.3);
    EXPECT_FALSE(On(p));
}

TEST_F(OfficeDictaphoneBeforeTheSound, ATapWhileWaitingDecidesAndTheOutputDoesNotRestartTheCall) {
    auto p = LoadOffice();
    p.dictaphone->OnTap();
    EXPECT_TRUE(p.source->isPlaying());
    Seconds(2);
    running = true;
    Frames(2);
    // The tap started the clip 2 s earlier, with the output still suspended. A restart when the
    // output came up would leave the time at about two frames.
    EXPECT_GT(p.source->time(), 1.9f);

    // Paused by a tap while waiting: the output's start leaves it paused.
    running = false;
    auto q = LoadOffice();
    q.dictaphone->OnTap();
    // The first tap started the waiting call, so this one pauses it.
    q.dictaphone->OnTap();
    EXPECT_FALSE(q.source->isPlaying());
    running = true;
    Frames(2);
    EXPECT_FALSE(q.source->isPlaying());
}

class OfficeCallButton : public NightTest {
  protected:
    engine::GameObject& LoadButton(int base) {
        Load("Office", [base](engine::Scene& s) {
            auto& o = s.Create("CallGarryButton");
            o.AddComponent<engine::Image>();
            o.AddComponent<engine::Button>();
            o.AddComponent<engine::AudioSource>().SetClip(engine::AudioClip::Silent("call", 1));
            o.AddComponent<CallGarryButton>().RestoreTimeSeconds = base;
        });
        return *engine::SceneManager::Current()->Find("CallGarryButton");
    }
};

TEST_F(OfficeCallButton, CoolsDownForTheBasePlusTheDifficulty) {
    Parameters::SelectedDifficulty = Difficulty::ExtraHard;
    nighttest::TraceLog trace;
    auto& o = LoadButton(10);
    auto& button = *o.GetComponent<engine::Button>();
    auto& gauge = *o.GetComponent<engine::Image>();
    int calls = 0;
    // The handler refers to calls, so sub is declared after it and is destroyed first.
    engine::Subscription sub = CallGarryButton::OnCallGarry.Subscribe([&] { ++calls; });
    Frames(1);
    button.Click();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(trace.Events("sound").size(), 1u);
    EXPECT_EQ(trace.Events("call_garry").size(), 1u);
    button.Click();
    EXPECT_EQ(calls, 1) << "locked while cooling down";
    const long pressed = engine::Time::frameCount();
    // The base 10 s and ExtraHard's 4 s make 14 s, or 840 frames; 420 frames on, the gauge is half
    // full.
    Frames(7 * 60);
    EXPECT_NEAR(gauge.fillAmount, 0.5f, 0.01f);
    // About 7 s remain, so the 10 s limit is reached only if the button stays locked.
    ASSERT_TRUE(RunUntil([&] { return button.interactable; }, 10));
    EXPECT_EQ(engine::Time::frameCount() - pressed, 14 * 60) << "ready on the first frame 14 s after";
    EXPECT_EQ(gauge.fillAmount, 1.0f);
    button.Click();
    EXPECT_EQ(calls, 2);
}

TEST_F(OfficeCallButton, AZeroCooldownIsReadyTheFrameAfter) {
    Parameters::SelectedDifficulty = Difficulty::ExtraEasy;
    auto& o = LoadButton(0);
    auto& button = *o.GetComponent<engine::Button>();
    Frames(1);
    button.Click();  // nobody listens: no Garry tonight
    // Even with nothing to wait for, the click locks the button until the next frame.
    EXPECT_FALSE(button.interactable);
    Frames(1);
    EXPECT_TRUE(button.interactable);
}

}  // namespace
