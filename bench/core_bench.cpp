// Cost of one frame of the engine core: 1,000 live components that update and 1,000 routines that
// wait, and the heap allocations per frame once the scene is in its steady state (the aim is 0).
//
// Then the game itself, headless as the runner plays it: a whole night 1 with the keeper bot at the
// controls (µs and heap allocations per frame, input included), and the start-up of a night (the
// scene's building and its first frame). For instructions per frame, run it under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='*BM_HeadlessNight*' build/core_bench
//       --benchmark_filter=HeadlessNight --benchmark_min_time=1x      (one line)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>

#include "engine/app/Systems.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/bots/Bots.h"
#include "game/profile/Parameters.h"
#include "game/scenes/Scenes.h"

namespace {
std::atomic<long> allocations{0};
}

// A counting allocator: every operator new in the process goes through here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Counter : engine::Component {
    int n = 0;
    void Update() override { ++n; }
};

struct Waiter : engine::Component {
    void Start() override { StartCoroutine(Loop()); }
    engine::Routine Loop() {
        const engine::Wait tick{0.5f};
        while (true) co_await tick;
    }
};

void BuildScene() {
    engine::SceneManager::Register("Bench", [](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) s.Create("c").AddComponent<Counter>();
        for (int i = 0; i < 1000; ++i) s.Create("w").AddComponent<Waiter>();
    });
    engine::SceneManager::LoadNow("Bench");
    for (int i = 0; i < 120; ++i) engine::Engine::Frame(1.0f / 60);  // past Start and the first waits
}

void BM_Frame1000Components1000Routines(benchmark::State& state) {
    BuildScene();
    long frames = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        engine::Engine::Frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(frames);
    state.counters["routines"] = double(engine::Routines::Count());
    engine::SceneManager::UnloadCurrent();
}
BENCHMARK(BM_Frame1000Components1000Routines);

// Building and unloading a scene of N updating components: the time per component should stay about
// the same from 10,000 to 200,000 (a content file can ask for that many), not grow with N.
void BM_LoadAndUnloadScene(benchmark::State& state) {
    const int count = int(state.range(0));
    engine::SceneManager::Register("Many", [count](engine::Scene& s) {
        for (int i = 0; i < count; ++i) s.Create("c").AddComponent<Counter>();
    });
    for (auto _ : state) {
        engine::SceneManager::LoadNow("Many");
        engine::Engine::Frame(1.0f / 60);
        engine::SceneManager::UnloadCurrent();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadAndUnloadScene)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The set-up main() makes for a headless run, once.
void GameReady() {
    static bool ready = false;
    if (ready) return;
    const auto folder = std::filesystem::temp_directory_path() / "brindlecote-core-bench";
    std::filesystem::create_directories(folder);
    engine::Settings::Open(folder);
    engine::Localization::Initialize();
    RegisterScenes();
    engine::InstallSystems();
    ready = true;
}

void StartNight(int night) {
    engine::SceneManager::UnloadCurrent();
    engine::Routines::Reset();
    engine::Time::Reset();
    engine::Random::Seed(7);
    Parameters::CurrentNight = night;
    Parameters::SelectedDifficulty = Difficulty::Normal;
    engine::SceneManager::LoadNow("Game");
}

// A whole night 1 (six in-game hours at 60 frames a second) with the keeper at the controls.
void BM_HeadlessNight(benchmark::State& state) {
    GameReady();
    constexpr long kFrames = 360 * 60;
    constexpr long kSettled = 60 * 60;  // by the first minute the keeper has seen every camera once
    long frames = 0, allocs = 0, settledAllocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartNight(1);
        const std::function<void()> bot = MakeBot("keeper");
        engine::Engine::Frame(1.0f / 60);  // the night's first frame: its Start callbacks
        const long before = allocations.load();
        state.ResumeTiming();
        long settled = 0;
        for (long f = 0; f < kFrames; ++f) {
            if (f == kSettled) settled = allocations.load();
            bot();
            engine::Engine::Frame(1.0f / 60);
        }
        state.PauseTiming();
        allocs += allocations.load() - before;
        settledAllocs += allocations.load() - settled;
        frames += kFrames;
        engine::SceneManager::UnloadCurrent();
        state.ResumeTiming();
    }
    state.counters["time_per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocs) / double(std::max(frames, 1L));
    // After the first minute: what a night allocates once it has shown everything once.
    const long iterations = frames / kFrames;
    state.counters["settled_allocs_per_frame"] =
        double(settledAllocs) / double(std::max(iterations * (kFrames - kSettled), 1L));
}
BENCHMARK(BM_HeadlessNight)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of a night: building the scene (its pictures, clips, texts) and
// running that frame, with nothing loaded yet, as a fresh process finds it.
void BM_NightStartUp(benchmark::State& state) {
    GameReady();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Resources::ClearCache();
        state.ResumeTiming();
        StartNight(2);
        engine::Engine::Frame(1.0f / 60);
        state.PauseTiming();
        engine::SceneManager::UnloadCurrent();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NightStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
