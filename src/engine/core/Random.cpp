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
    // Written out rather than left to std::uniform_int_distribution, whose mapping each standard
    // library picks for itself: a seed must play the same night, and a replay play back, on every
    // build. This is the multiply-and-reject mapping (Lemire's) that the desktop's libstdc++ uses
    // for a 32-bit generator, draw for draw, so seeds and recorded runs keep their meaning.
    const std::uint32_t count = std::uint32_t(max) - std::uint32_t(min);
    std::uint64_t product = std::uint64_t(std::uint32_t(Engine()())) * count;
    auto low = std::uint32_t(product);
    if (low < count) {
        const std::uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = std::uint64_t(std::uint32_t(Engine()())) * count;
            low = std::uint32_t(product);
        }
    }
    return int(std::uint32_t(min) + std::uint32_t(product >> 32));
}

}  // namespace engine
