#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
// The current engine's run: its seed and its one stream.
struct RunRandom {
    std::uint32_t seed = kDefaultSeed;
    std::mt19937 stream{kDefaultSeed};
};
RunRandom& R() {
    return Engine::Service<RunRandom>();
}

float FloatIn(std::mt19937& engine, float min, float max) {
    // A 24-bit draw divided by 2^24 - 1 reaches both 0 and 1 exactly.
    const std::uint32_t bits = engine() >> 8;
    const float t = float(bits) / float((1u << 24) - 1);
    return min + (max - min) * t;
}

int IntIn(std::mt19937& engine, int min, int max) {
    if (max <= min) return min;
    // Written out rather than left to std::uniform_int_distribution, whose mapping each standard
    // library picks for itself: a seed must play the same night, and a replay play back, on every
    // build. This is the multiply-and-reject mapping (Lemire's) that the desktop's libstdc++ uses
    // for a 32-bit generator, draw for draw, so seeds and recorded runs keep their meaning.
    const std::uint32_t count = std::uint32_t(max) - std::uint32_t(min);
    std::uint64_t product = std::uint64_t(std::uint32_t(engine())) * count;
    auto low = std::uint32_t(product);
    if (low < count) {
        const std::uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = std::uint64_t(std::uint32_t(engine())) * count;
            low = std::uint32_t(product);
        }
    }
    return int(std::uint32_t(min) + std::uint32_t(product >> 32));
}
}  // namespace

std::mt19937& Random::Engine() {
    return R().stream;
}

void Random::Seed(std::uint32_t seed) {
    R().seed = seed;
    R().stream.seed(seed);
}

std::uint32_t Random::seed() {
    return R().seed;
}

float Random::Range(float min, float max) {
    return FloatIn(Engine(), min, max);
}

int Random::Range(int min, int max) {
    return IntIn(Engine(), min, max);
}

RandomStream::RandomStream(std::string_view name) {
    // FNV-1a of the name, mixed with the run's seed.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ std::uint8_t(c)) * 16777619u;
    std::seed_seq seq{Random::seed(), hash};
    engine_.seed(seq);
}

float RandomStream::Range(float min, float max) {
    return FloatIn(engine_, min, max);
}

int RandomStream::Range(int min, int max) {
    return IntIn(engine_, min, max);
}

}  // namespace engine
