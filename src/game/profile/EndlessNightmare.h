#pragma once
// The Endless Nightmare's speed-up curve: after t seconds of a night the enemies' move waits and the
// alarm's waits are shortened by EndlessSpeedUp(t) seconds, and the music box speeds up by a twelfth
// of it. The curve has no floor or cap, so the waits shrink below zero after about an hour.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"

constexpr int kEndlessNightmareNight = 8;
constexpr int kCustomNightmareNight = 9;

// Runs the set-up of tonight's mode: a regular night (1 to 7), the Endless or the Custom Nightmare;
// any other night number sets nothing up.
//   SetUpTonight(Parameters::CurrentNight, [&] { RegularNightSetup(); }, [&] { EndlessNightmareSetup(); },
//   [&] { CustomNightmareSetup(); });
template <class Regular, class Endless, class Custom>
void SetUpTonight(int night, Regular regular, Endless endless, Custom custom) {
    if (night < kEndlessNightmareNight)
        regular();
    else if (night == kEndlessNightmareNight)
        endless();
    else if (night == kCustomNightmareNight)
        custom();
}

inline float EndlessSpeedUp(float seconds) {
    return 0.775f * std::sqrt(0.332f * seconds);
}

// A random wait between two events of the night (Bert's and Garry's steps, the alarm's rings), and
// its Endless Nightmare shrinking.
struct MoveBounds {
    float minMoveTime = 0;
    float maxMoveTime = 0;

    engine::Wait Next() const { return engine::Wait(engine::Random::Range(minMoveTime, maxMoveTime)); }

    // Every 10 s of the night both bounds become base − EndlessSpeedUp(t); the next move wait uses them.
    engine::Routine EndlessNightmareDifficultyUpdator(float baseMin, float baseMax) {
        const engine::Wait tenSeconds{10.0f};
        float t = 0;
        while (true) {
            co_await tenSeconds;
            t += 10;
            const float x = EndlessSpeedUp(t);
            minMoveTime = baseMin - x;
            maxMoveTime = baseMax - x;
        }
    }
};
