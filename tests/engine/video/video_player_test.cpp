/*
 * Plays a small clip frame by frame and checks the player's clock, shot, fade, sound and end
 * event. SetUp writes the assets, builds a scene whose one object holds the player and an
 * AudioSource, and counts endReached in ends_. The tests then advance in steps of 0.25 s, which
 * floats hold exactly, so times can be compared for equality.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/core_fixture.h"
#include "engine/resources/temp_assets.h"
#include "engine/video/VideoPlayer.h"

using namespace engine;

namespace {

// Two shots: 1 s with a sound and a half-second fade in, then 2 s fading out over its last second.
const char* kClip = R"({
  "title": "Test",
  "shots": [
    {"image": "Images/Cut/one", "sound": "Audio/cut/hum", "caption": "One", "duration": 1, "fadeIn": 0.5},
    {"image": "Images/Cut/two", "duration": 2, "fadeOut": 1}
  ]
})";

class VideoPlayerTest : public enginetest::EngineTest {
  protected:
    // The files must be written before the clip is loaded from them. No art is written for the
    // second shot, which a test below relies on.
    void SetUp() override {
        EngineTest::SetUp();
        audio::InstallAudioSystems();
        assets_.Write("cutscenes/test.json", kClip);
        assets_.Write("images/Cut/one.svg", R"(<svg width="1920" height="1080"/>)");
        assets_.Write("audio/cut/hum.wav", enginetest::MonoWav(std::vector<std::int16_t>(5000, 100)));
        LoadBuilt("VideoTest", [this](Scene& s) {
            GameObject& screen = s.Create("Screen");
            // Both components belong to the scene, and the pointers are good only while it lives.
            // The source is never handed to the player; sharing the object is their only link.
            player_ = &screen.AddComponent<VideoPlayer>();
            sound_ = &screen.AddComponent<AudioSource>();
        });
        player_->SetClip(Resources::Load<VideoClip>("Cutscenes/test"));
        sub_ = player_->endReached.Subscribe([this] { ++ends_; });
    }
    enginetest::TempAssets assets_;
    VideoPlayer* player_ = nullptr;
    AudioSource* sound_ = nullptr;
    Subscription sub_;
    int ends_ = 0;
};

TEST_F(VideoPlayerTest, PlaysShotByShotWithFadesAndEndsOnce) {
    ASSERT_TRUE(player_->clip());
    // No shot is current until Play, which selects the first one at once, without waiting for a
    // frame.
    EXPECT_EQ(player_->shotIndex(), -1);
    EXPECT_EQ(player_->shotAlpha(), 0.0f);
    player_->Play();
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(player_->shotIndex(), 0);
    ASSERT_TRUE(player_->currentSprite());
    EXPECT_EQ(player_->currentSprite()->width, 1920);
    EXPECT_EQ(player_->currentShot()->caption, "One");
    // The first shot's sound starts with it.
    EXPECT_TRUE(sound_->isPlaying());
    EXPECT_EQ(sound_->clip()->name(), "Audio/cut/hum");

    Frames(1, 0.25f);
    EXPECT_EQ(player_->time(), 0.25f);
    EXPECT_FLOAT_EQ(player_->shotAlpha(), 0.5f);
    // Four frames make exactly 1 s, and that instant already belongs to the second shot.
    Frames(3, 0.25f);
    EXPECT_EQ(player_->shotIndex(), 1);
    EXPECT_FALSE(player_->currentSprite());  // missing art: black
    EXPECT_FLOAT_EQ(player_->shotAlpha(), 1.0f);
    EXPECT_TRUE(sound_->isPlaying());  // a shot without a sound lets it run on
    // Now at 2.5 s, or 1.5 s into the 2 s shot: half of its 1 s fade out is left.
    Frames(6, 0.25f);
    EXPECT_FLOAT_EQ(player_->shotAlpha(), 0.5f);
    EXPECT_EQ(ends_, 0);
    Frames(2, 0.25f);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(player_->isPlaying());
    // The clock stops at the length, and the last shot stays current, faded to black.
    EXPECT_EQ(player_->time(), 3.0f);
    EXPECT_EQ(player_->shotIndex(), 1);
    EXPECT_EQ(player_->shotAlpha(), 0.0f);
    Frames(10, 0.25f);
    EXPECT_EQ(ends_, 1);

    // Each Play is a new run with its own end.
    player_->Play();
    Frames(20, 0.25f);
    EXPECT_EQ(ends_, 2);
}

TEST_F(VideoPlayerTest, SkipEndsAtOnceAndOnlyOnce) {
    player_->Play();
    Frames(2, 0.25f);
    player_->Skip();
    // Skip raises the end within the call and moves the clock from 0.5 to the full 3 s. It also
    // silences the sound, which a mere change of shot does not.
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(player_->time(), 3.0f);
    EXPECT_FALSE(sound_->isPlaying());
    player_->Skip();
    Frames(20, 0.25f);
    EXPECT_EQ(ends_, 1);
}

TEST_F(VideoPlayerTest, StopAndTimeScaleZeroNeverReachTheEnd) {
    player_->Play();
    Frames(2, 0.25f);
    // Frames still run but add no time, so 25 s of them leave the clock at 0.5.
    Time::setTimeScale(0);
    Frames(100, 0.25f);
    EXPECT_EQ(player_->time(), 0.5f);
    Time::setTimeScale(1);
    player_->Stop();
    EXPECT_FALSE(player_->isPlaying());
    // Unlike Skip, Stop rewinds to the state before Play and raises no end.
    EXPECT_EQ(player_->time(), 0.0f);
    EXPECT_EQ(player_->shotIndex(), -1);
    EXPECT_FALSE(sound_->isPlaying());
    Frames(20, 0.25f);
    EXPECT_EQ(ends_, 0);
}

TEST_F(VideoPlayerTest, AnEndHandlerMayStartTheNextClip) {
    // The chain a mini-game ending uses: the first clip's end plays a second one.
    auto second = video::ParseCutscene(R"({"title": "B", "shots": [{"image": "Images/B", "duration": 0.5}]})",
                                       "Cutscenes/b", "b.json");
    ASSERT_TRUE(second) << second.error;
    bool chained = false;
    auto chain = player_->endReached.Subscribe([&] {
        // Without this guard the second clip's end would start it again, and so on.
        if (chained) return;
        chained = true;
        player_->SetClip(second.value);
        player_->Play();
    });
    player_->Play();
    // The first clip ends on the twelfth frame; the thirteenth can take at most 0.25 s of the
    // second clip's 0.5, so it is still playing.
    Frames(13, 0.25f);
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_EQ(player_->clip()->name, "Cutscenes/b");
    Frames(2, 0.25f);
    EXPECT_EQ(ends_, 2);
}

TEST_F(VideoPlayerTest, PlayWithoutAClipDoesNothing) {
    player_->SetClip(nullptr);
    player_->Play();
    EXPECT_FALSE(player_->isPlaying());
    // Skipping counts as an end only while a clip plays.
    player_->Skip();
    Frames(5);
    EXPECT_EQ(ends_, 0);
}

}  // namespace
