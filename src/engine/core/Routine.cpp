#include "engine/core/Routine.h"

#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Slot {
    Routine::Handle handle = nullptr;
    Component* host = nullptr;
    std::uint32_t generation = 0;
    // The frame in which the current wait began: that frame's routine pass never tests it, so a wait
    // counts the time of the frames after it began, wherever in the frame it began (input, Start,
    // Update, the routine pass itself, tweens, audio ends, destroys, a scene build).
    long waitBegan = -1;
    bool stopped = false;
    bool running = false;
};

struct Scheduler {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;

    void Free(std::uint32_t index) {
        Slot& s = slots[index];
        if (s.handle) s.handle.destroy();
        if (s.host) --s.host->routineCount_;
        s.handle = nullptr;
        s.host = nullptr;
        s.stopped = false;
        s.running = false;
        ++s.generation;
        freeSlots.push_back(index);
        --live;
    }

    // After a step: a finished or stopped routine is destroyed now that it no longer runs.
    void AfterStep(std::uint32_t index) {
        Slot& s = slots[index];
        s.running = false;
        if (s.stopped || s.handle.done())
            Free(index);
        else
            s.waitBegan = Time::frameCount();
    }

    void Resume(std::uint32_t index) {
        slots[index].running = true;
        Routine::Handle h = slots[index].handle;
        h.promise().wait = {};
        h.resume();
        AfterStep(index);
    }

    void Mark(std::uint32_t index) {
        Slot& s = slots[index];
        if (!s.handle || s.stopped) return;
        s.stopped = true;
        if (!s.running) Free(index);
    }
};

Scheduler& S() {
    return Engine::Service<Scheduler>();
}

bool Ready(WaitState& w, float dt) {
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            w.elapsed += dt;
            return w.elapsed + 1e-7 >= double(w.seconds);
        case WaitKind::Until:
            return (*w.condition)();
        case WaitKind::Operation:
            return w.operation->isDone();
    }
    return true;
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Warning("A routine ended with an exception: {}", e.what());
    } catch (...) {
        Log::Warning("A routine ended with an unknown exception");
    }
}

RoutineHandle Routines::Start(Component& host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!host.gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: '{}' is inactive; activate the object first",
                     host.gameObject().name);
        h.destroy();
        return {};
    }
    Scheduler& s = S();
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = std::uint32_t(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[index];
    slot.handle = h;
    slot.host = &host;
    slot.stopped = false;
    ++host.routineCount_;
    ++s.live;
    const RoutineHandle result{index, slot.generation};
    s.Resume(index);
    return result;
}

void Routines::Stop(RoutineHandle handle) {
    Scheduler& s = S();
    if (!handle.valid() || handle.slot >= s.slots.size()) return;
    if (s.slots[handle.slot].generation != handle.generation) return;
    s.Mark(handle.slot);
}

void Routines::StopAll(const Component& host) {
    if (host.routineCount_ == 0) return;
    Scheduler& s = S();
    for (std::uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].host == &host) s.Mark(i);
}

void Routines::HostGone(const Component& host) {
    Scheduler& s = S();
    for (std::uint32_t i = 0; i < s.slots.size(); ++i) {
        Slot& slot = s.slots[i];
        if (slot.host != &host) continue;
        s.Mark(i);
        if (slot.handle && slot.host == &host) slot.host = nullptr;
    }
}

bool Routines::IsRunning(RoutineHandle handle) {
    Scheduler& s = S();
    if (!handle.valid() || handle.slot >= s.slots.size()) return false;
    const Slot& slot = s.slots[handle.slot];
    return slot.generation == handle.generation && slot.handle && !slot.stopped;
}

void Routines::Tick(float scaledDelta) {
    Scheduler& s = S();
    const long frame = Time::frameCount();
    // Routines started during the pass take new slots or reuse freed ones; either way their wait
    // began in this frame and is skipped.
    const std::size_t count = s.slots.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot& slot = s.slots[i];
        if (!slot.handle || slot.stopped || slot.waitBegan == frame) continue;
        if (Ready(slot.handle.promise().wait, scaledDelta)) s.Resume(i);
    }
}

std::size_t Routines::Count() {
    return S().live;
}

void Routines::Reset() {
    Scheduler& s = S();
    for (std::uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].handle) s.Free(i);
    // Slots are handed out again from the first, as in a fresh program, so routines started after a
    // reset resume in the order they would have in one.
    s.freeSlots.clear();
    for (std::uint32_t i = std::uint32_t(s.slots.size()); i > 0; --i) s.freeSlots.push_back(i - 1);
}

}  // namespace engine
