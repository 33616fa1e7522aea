// The committed sounds are what the generator scripts made: every one must decode with the game's own
// loaders and be long enough to be what it claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioLoaders.h"
#include "engine/resources/Files.h"
#include "test_paths.h"

namespace {
std::filesystem::path Audio() {
    return std::filesystem::path(testpaths::kAssets) / "audio";
}
}  // namespace

TEST(AssetsSounds, EveryGeneratedSoundDecodes) {
    struct Case {
        const char* file;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"ambient_hum.ogg", 19.9f, 20.1f},
        {"alarm.ogg", 1.9f, 2.1f},
        {"closet.wav", 0.5f, 1.5f},
        {"closet_force.wav", 0.5f, 1.5f},
        {"call_beep.wav", 0.3f, 0.5f},
        {"click.wav", 0.02f, 0.1f},
        {"camera_switch.wav", 0.2f, 0.5f},
        {"mask.wav", 1.0f, 4.0f},
        // The chime rings out in the two seconds the win screen shows before the menu.
        {"chime_6am.ogg", 1.5f, 1.95f},
        {"pause.ogg", 0.2f, 0.6f},
        {"resume.ogg", 0.2f, 0.6f},
        {"Jumpscare/Bert.ogg", 1.0f, 2.0f},
        {"Jumpscare/Garry.ogg", 1.0f, 2.0f},
        {"Jumpscare/Ronald.ogg", 1.0f, 2.0f},
        {"Jumpscare/Polly.ogg", 1.0f, 2.0f},
        {"Jumpscare/Platypus.ogg", 1.0f, 2.0f},
        {"office/creak_1.ogg", 1.0f, 4.0f},
        {"office/creak_2.ogg", 1.0f, 4.0f},
        {"office/creak_3.ogg", 1.0f, 4.0f},
        {"cues/steps.ogg", 1.0f, 2.5f},
        {"cues/scrape.ogg", 0.8f, 2.0f},
        {"cues/thump.ogg", 0.5f, 1.5f},
        {"minigames/catch.wav", 0.1f, 0.5f},
        {"minigames/catch_bad.wav", 0.1f, 0.5f},
        {"minigames/tile_turn.wav", 0.1f, 0.3f},
        {"minigames/serve.wav", 0.2f, 0.6f},
        {"minigames/coin.wav", 0.3f, 0.8f},
        {"minigames/exit.wav", 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(engine::ReadFileBytes(Audio() / c.file, bytes, error)) << c.file << ": " << error;
        const bool ogg = std::string(c.file).ends_with(".ogg");
        auto clip = ogg ? engine::audio::DecodeOgg(bytes, c.file) : engine::audio::ParseWav(bytes, c.file);
        ASSERT_TRUE(clip) << c.file << ": " << clip.error;
        EXPECT_GE(clip.value->length(), c.minSeconds) << c.file;
        EXPECT_LE(clip.value->length(), c.maxSeconds) << c.file;
        EXPECT_FALSE(clip.value->silent()) << c.file;
    }
}

// The beds under the screens loop for as long as a screen is up: no seam where the end meets the
// beginning, and no stretch of near silence anywhere in them.
TEST(AssetsSounds, EveryBedLoopsWithoutASeamOrAGap) {
    for (const char* file : {"office/room_tone.ogg", "rooms/hall.ogg", "rooms/stage.ogg", "rooms/kitchen.ogg",
                             "rooms/storage.ogg", "menu/bed.ogg", "minigames/bed_catch.ogg",
                             "minigames/bed_puzzle.ogg", "minigames/bed_bar.ogg"}) {
        SCOPED_TRACE(file);
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(engine::ReadFileBytes(Audio() / file, bytes, error)) << error;
        auto clip = engine::audio::DecodeOgg(bytes, file);
        ASSERT_TRUE(clip) << clip.error;
        const auto& s = clip.value->samples();
        ASSERT_EQ(clip.value->channels(), 1);
        ASSERT_GT(s.size(), 1000u);
        EXPECT_GE(clip.value->length(), 6.0f);
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "a click where the loop wraps";
        // Every 10 ms has a peak over -54 dBFS (the game's own gap test is -60 dBFS over 0.5 s).
        const auto window = std::size_t(clip.value->sampleRate() / 100);
        for (std::size_t at = 0; at + window <= s.size(); at += window) {
            float peak = 0;
            for (std::size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(s[i]));
            ASSERT_GT(peak, 0.002f) << "quiet at " << float(at) / float(clip.value->sampleRate()) << " s";
        }
    }
}

TEST(AssetsSounds, EveryRegularNightHasAnEnglishCall) {
    for (int night = 1; night <= 7; ++night) {
        const auto file = Audio() / "calls" / "en" / (std::to_string(night) + ".ogg");
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(engine::ReadFileBytes(file, bytes, error)) << error;
        auto clip = engine::audio::DecodeOgg(bytes, file.string());
        ASSERT_TRUE(clip) << clip.error;
        EXPECT_GT(clip.value->length(), 15.0f) << file;
        EXPECT_LT(clip.value->length(), 90.0f) << file;
    }
}
