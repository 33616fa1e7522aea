/*
 * Plays about seventeen minutes of an office with two ambient clips and reads the sound events
 * from the trace to check the waits, the clip choice and that a new clip cuts off the old one.
 */
#include "game/office/Ambient.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/night_fixture.h"

namespace {

class OfficeAmbient : public nighttest::NightTest {};

TEST_F(OfficeAmbient, AClipEveryTwentyFiveToFortySeconds) {
    nighttest::TraceLog trace;
    Load("Office", [](engine::Scene& s) {
        auto& o = s.Create("Ambient");
        o.AddComponent<engine::AudioSource>();
        auto& ambient = o.AddComponent<Ambient>();
        // Both clips last 50 s, longer than the longest wait of 40 s, so the source is still
        // playing whenever the next clip is due.
        ambient.clips = {engine::AudioClip::Silent("wind", 50), engine::AudioClip::Silent("creak", 50)};
    });
    auto* source = engine::SceneManager::Current()->Find("Ambient")->GetComponent<engine::AudioSource>();
    Seconds(24.9);
    EXPECT_TRUE(trace.Events("sound").empty()) << "nothing in the first 25 seconds";
    Seconds(1000);
    const auto sounds = trace.Events("sound");
    // Even if each wait were 40 s, 25 clips would start within 1000 of the 1024.9 s run.
    ASSERT_GE(sounds.size(), 25u);
    EXPECT_GE(sounds[0]["t"].get<double>(), 25.0);
    bool both = false;
    for (std::size_t i = 1; i < sounds.size(); ++i) {
        const double gap = sounds[i]["t"].get<double>() - sounds[i - 1]["t"].get<double>();
        EXPECT_GE(gap, 25.0 - 0.002);
        EXPECT_LE(gap, 40.0 + 0.04);
        EXPECT_EQ(sounds[i]["from"], 0.0) << "each clip from its start";
        both = both || sounds[i]["clip"] != sounds[0]["clip"];
    }
    EXPECT_TRUE(both);
    EXPECT_TRUE(source->isPlaying()) << "the 50 s clip was cut off by the next one";
}

}  // namespace
