#pragma once
// Work spread over the machine's cores for the moments that have a lot of it at once: a screen's
// pictures rasterised together, a screenshot's rows compressed strip by strip.
//
//   ForEachOnWorkers(jobs.size(), [&](std::size_t i) { jobs[i].Run(); });   // returns when all are done
//
// Each index runs exactly once, on the calling thread or on one of up to WorkerCount() - 1 threads
// started for the call. The work must not touch the renderer, the scene or the engine's random
// numbers: what it makes is handed back to the calling thread, which uses it in its own order, so a
// frame is drawn the same whichever thread made its pieces and however many there are.
#include <cstddef>
#include <functional>

namespace engine::render {

// The cores this process may run on (its affinity), at most 8; 1 where threads are not available.
unsigned WorkerCount();

void ForEachOnWorkers(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace engine::render
