#include "engine/render/Workers.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine::render {

unsigned WorkerCount() {
#ifdef __EMSCRIPTEN__
    return 1;  // the page is built without threads
#else
    unsigned n = std::thread::hardware_concurrency();
#if defined(__linux__)
    // A process pinned to a few cores (taskset, a container's limit) gets no more threads than those.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = unsigned(CPU_COUNT(&set));
#endif
    // Past a handful the pieces are too small for more threads to pay for starting.
    return std::clamp(n, 1u, 8u);
#endif
}

void ForEachOnWorkers(std::size_t count, const std::function<void(std::size_t)>& work) {
    const std::size_t threads = std::min<std::size_t>(WorkerCount(), count);
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<std::thread> started;
    started.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            started.emplace_back(take);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones there are (and this one) do the rest
        }
    }
    take();
    for (std::thread& t : started) t.join();
}

}  // namespace engine::render
