#pragma once
// The engine's one random source. Seed it once (--seed) and everything random in a run follows.
#include <cstdint>
#include <random>  // std::mt19937 and std::seed_seq, whose outputs the standard fixes bit for bit
#include <string_view>

namespace engine {

class Random {
  public:
    static void Seed(std::uint32_t seed);
    // The seed of the run (the engine's default until Seed is called).
    static std::uint32_t seed();
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform int in [min, max), the top excluded; min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [0, 1].
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Engine();
};

// A stream of its own, for what must not move the run's one stream (the office's far creaks): seeded
// from the run's seed and a name, so a seeded run repeats it too, and drawing from it shifts nothing
// else. The same ranges as Random's.
//
//   engine::RandomStream creaks("office creaks");
//   co_await Wait(creaks.Range(8.0f, 20.0f));
class RandomStream {
  public:
    explicit RandomStream(std::string_view name);
    float Range(float min, float max);
    int Range(int min, int max);

  private:
    std::mt19937 engine_;
};

}  // namespace engine
