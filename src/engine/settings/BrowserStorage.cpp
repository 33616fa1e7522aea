/*
 * Batches callbacks around copies run by the page, one copy at a time. Persist queues a callback
 * and starts a copy if none runs; StartCopy turns the queue into the current batch, and the page's
 * answer settles that batch. Where storage is not active, the callback runs with true before
 * Persist returns.
 */
#include "engine/settings/BrowserStorage.h"

#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// web/pre.js defines Module.brindlecoteSync on the page only (not under node).
EM_JS(int, brindlecote_storage_active, (), { return Module['brindlecoteSync'] ? 1 : 0; });
EM_JS(void, brindlecote_storage_sync, (), {
    Module['brindlecoteSync'](function(error) { Module['_brindlecote_storage_synced'](error ? 0 : 1); });
});
#endif

namespace engine {
namespace {
struct Copies {
    bool running = false;
    std::vector<std::function<void(bool)>> waitingForThis, waitingForNext;
};
Copies& C() {
    static Copies c;
    return c;
}
void StartCopy() {
    Copies& c = C();
    c.running = true;
    c.waitingForThis = std::exchange(c.waitingForNext, {});
#ifdef __EMSCRIPTEN__
    brindlecote_storage_sync();
#endif
}
}  // namespace

bool BrowserStorage::active() {
#ifdef __EMSCRIPTEN__
    return brindlecote_storage_active() != 0;
#else
    return false;
#endif
}

void BrowserStorage::Persist(std::function<void(bool)> done) {
    if (!active()) {
        done(true);
        return;
    }
    C().waitingForNext.push_back(std::move(done));
    if (!C().running) StartCopy();
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void brindlecote_storage_synced(int ok) {
    using engine::C;
    // The batch is taken out first because StartCopy refills waitingForThis. Callbacks run last,
    // so one that calls Persist again finds the running flag and queues up to date.
    auto done = std::exchange(C().waitingForThis, {});
    C().running = false;
    if (!C().waitingForNext.empty()) engine::StartCopy();
    for (auto& f : done) f(ok != 0);
}
#endif
