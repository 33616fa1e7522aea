// The committed sounds are what the generator scripts made: every one must decode with the game's own
// loaders and be long enough to be what it claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioLoaders.h"
#include "engine/resources/Files.h"

namespace {
std::filesystem::path Audio() {
    return std::filesystem::path(BRINDLECOTE_ASSETS_DIR) / "audio";
}
}  // namespace

TEST(AssetsSounds, EveryGeneratedSoundDecodes) {
    struct Case {
        const char* file;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"ambient_hum.ogg", 19.9f, 20.1f}, {"alarm.ogg", 1.9f, 2.1f},         {"closet.wav", 0.5f, 1.5f},
        {"closet_force.wav", 0.5f, 1.5f},  {"call_beep.wav", 0.3f, 0.5f},     {"jumpscare.wav", 1.0f, 2.0f},
        {"click.wav", 0.02f, 0.1f},        {"camera_switch.wav", 0.2f, 0.5f}, {"mask.wav", 1.0f, 4.0f},
        {"chime_6am.wav", 3.0f, 6.0f},
        {"minigames/catch.wav", 0.1f, 0.5f},     {"minigames/catch_bad.wav", 0.1f, 0.5f},
        {"minigames/tile_turn.wav", 0.1f, 0.3f}, {"minigames/serve.wav", 0.2f, 0.6f},
        {"minigames/coin.wav", 0.3f, 0.8f},      {"minigames/exit.wav", 1.0f, 2.0f},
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
