#pragma once
// The engine's one random source. Seed it once (--seed) and everything random in a run follows.
#include <cstdint>
#include <random>  // std::mt19937, whose output the standard fixes bit for bit

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform int in [min, max), the top excluded; min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [0, 1].
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Engine();
};

}  // namespace engine
