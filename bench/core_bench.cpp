// Cost of one frame of the engine core: 1,000 live components that update and 1,000 routines that
// wait, and the heap allocations per frame once the scene is in its steady state (the aim is 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

}  // namespace

BENCHMARK_MAIN();
