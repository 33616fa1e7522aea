/*
 * Measures how much calmer the alarm light and the monitor are in their reduced modes. The light
 * is played for real: RingFor4Seconds loads it with the setting on or off, samples its alpha each
 * frame and returns a Pulse to compare. The monitor needs no playing, since its flicker is
 * computed straight from an effect and a frame number.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MonitorEffect.h"
#include "engine/render/MonitorLook.h"
#include "engine/settings/Settings.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Image.h"
#include "game/night_fixture.h"
#include "game/office/AlarmLight.h"
#include "game/profile/PlayerSettings.h"

namespace {

using nighttest::NightTest;

// What the alarm light does over four seconds of ringing: its brightest alpha and how many pulses.
struct Pulse {
    float peak = 0;
    // Crests already passed; a rise still under way when the four seconds end is not counted.
    int pulses = 0;
    float maxAlpha = 0;  // the light's full depth
};

class ReduceFlashing : public NightTest {
  protected:
    Pulse RingFor4Seconds(bool reduce) {
        Fresh();
        // Written on both runs and before the load, so the second run does not inherit the first
        // one's value.
        engine::Settings::SetInt(PlayerSettings::kReduceFlashing, reduce ? 1 : 0);
        Load("Light", [](engine::Scene& s) {
            auto& o = s.Create("AlarmLight");
            o.AddComponent<engine::Image>();
            o.AddComponent<engine::Animator>();
            o.AddComponent<AlarmLight>();
        });
        engine::GameObject& o = *engine::SceneManager::Current()->Find("AlarmLight");
        Frames(1);
        o.GetComponent<engine::Animator>()->SetBool("Alarm", true);
        Pulse p;
        p.maxAlpha = o.GetComponent<AlarmLight>()->maxAlpha;
        // The two samples before the current one. With 0.2, 0.5, 0.4 the crest at 0.5 is counted
        // when 0.4 arrives; two equal samples at the top would not count.
        float before = 0, last = 0;
        for (int i = 0; i < 4 * 60; ++i) {
            Frames(1);
            const float a = o.GetComponent<engine::Image>()->color.a;
            if (last > before && last > a) ++p.pulses;  // `last` was a crest
            p.peak = std::max(p.peak, a);
            before = last;
            last = a;
        }
        return p;
    }
};

TEST_F(ReduceFlashing, TheAlarmLightPulsesShallowerAndSlower) {
    const Pulse normal = RingFor4Seconds(false);
    const Pulse calm = RingFor4Seconds(true);
    const float maxAlpha = normal.maxAlpha;
    EXPECT_NEAR(normal.peak, maxAlpha, 0.01f);
    // Limits come from the light's own maxAlpha, so tuning that depth does not break the test.
    EXPECT_NEAR(calm.peak, maxAlpha / 2, 0.01f);
    EXPECT_EQ(normal.pulses, 4);
    EXPECT_EQ(calm.pulses, 2) << "no faster than one pulse in two seconds";
}

TEST_F(ReduceFlashing, ACalmMonitorFlickersLessAndNeverDipsDeep) {
    Load("Monitor", [](engine::Scene& s) {
        s.Create("Plain").AddComponent<engine::MonitorEffect>();
        // The flag is set on the effect directly; the player's setting plays no part here.
        s.Create("Calm").AddComponent<engine::MonitorEffect>().calm = true;
    });
    const auto& plain =
        *engine::SceneManager::Current()->Find("Plain")->GetComponent<engine::MonitorEffect>();
    const auto& calm = *engine::SceneManager::Current()->Find("Calm")->GetComponent<engine::MonitorEffect>();
    float plainLow = 1, calmLow = 1;
    // Enough frames for the rare deep dip to turn up: about 67 s at 60 frames a second.
    for (long frame = 0; frame < 4000; ++frame) {
        plainLow = std::min(plainLow, engine::render::MonitorLook::Flicker(plain, frame));
        calmLow = std::min(calmLow, engine::render::MonitorLook::Flicker(calm, frame));
    }
    EXPECT_NEAR(plainLow, 1 - plain.flicker, 1e-4f) << "the occasional deep dip";
    // If both flicker values were 0.2, the plain monitor would dip to 0.8 and the calm one no
    // lower than 0.95.
    EXPECT_GE(calmLow, 1 - calm.flicker / 4 - 1e-4f);
    EXPECT_LT(calmLow, 1.0f);
}

}  // namespace
