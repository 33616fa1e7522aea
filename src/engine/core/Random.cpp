#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 engine{5489u};
    return engine;
}

float Random::Range(float min, float max) {
    // A 24-bit draw divided by 2^24 - 1 reaches both 0 and 1 exactly.
    const std::uint32_t bits = Engine()() >> 8;
    const float t = float(bits) / float((1u << 24) - 1);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

}  // namespace engine
