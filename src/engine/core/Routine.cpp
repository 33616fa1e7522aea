#include "engine/core/Routine.h"

#include <exception>
#include <limits>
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
    // A wait for seconds has counted the frames up to syncedTo; while every frame lasts as long as
    // the last, it is next looked at in the frame its slot's lookAt names, and its elapsed time by then
    // (the frames before it added one by one, as ever) is ahead.
    long syncedTo = -1;
    double ahead = 0;
    bool stopped = false;
    bool running = false;
};

constexpr long kNever = std::numeric_limits<long>::max();
// How far ahead a wait's end is reckoned at a time; a longer one is looked at again then.
constexpr long kLookAhead = 600;

struct Scheduler {
    std::vector<Slot> slots;
    // Per slot, the first frame whose pass looks at it: 0 for a wait tested every frame (the next
    // frame, a condition, an operation), kNever for a free slot.
    std::vector<long> lookAt;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    // The length of the frames counted so far, and the frame of the last pass: a wait is reckoned
    // ahead only while frames keep that length one after another.
    float steadyDelta = std::numeric_limits<float>::quiet_NaN();
    long lastPass = -1;

    void Free(std::uint32_t index) {
        Slot& s = slots[index];
        if (s.handle) s.handle.destroy();
        if (s.host) --s.host->routineCount_;
        s.handle = nullptr;
        s.host = nullptr;
        s.stopped = false;
        s.running = false;
        ++s.generation;
        lookAt[index] = kNever;
        freeSlots.push_back(index);
        --live;
    }

    // After a step: a finished or stopped routine is destroyed now that it no longer runs.
    void AfterStep(std::uint32_t index) {
        Slot& s = slots[index];
        s.running = false;
        if (s.stopped || s.handle.done()) {
            Free(index);
        } else {
            s.waitBegan = s.syncedTo = Time::frameCount();
            lookAt[index] = 0;  // a wait for seconds is reckoned ahead once its first frame is counted
        }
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

bool Over(double elapsed, float seconds) {
    return elapsed + 1e-7 >= double(seconds);
}

// The frame in which a wait that has not ended by `frame` ends if every frame lasts dt, within
// kLookAhead frames (else the frame to look again), and its elapsed time before that frame's delta.
// Counted here with the very additions the frames would make, so it ends on the same frame.
long Reckon(const WaitState& w, float dt, long frame, double& ahead) {
    if (!(dt > 0)) return kNever;  // it only changes when the frames' length does
    double e = w.elapsed;
    for (long n = 1; n < kLookAhead; ++n) {
        const double next = e + dt;
        if (Over(next, w.seconds)) {
            ahead = e;
            return frame + n;
        }
        e = next;
    }
    ahead = e;
    return frame + kLookAhead;
}

bool Ready(const WaitState& w) {
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
        case WaitKind::Seconds:
            return true;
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
        s.lookAt.push_back(kNever);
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
    // Waits for seconds sleep through the frames before their end only while every frame lasts as
    // long as the last one; a frame of another length looks at them all.
    const bool steady = scaledDelta == s.steadyDelta && frame == s.lastPass + 1;
    const float slept = s.steadyDelta;
    s.steadyDelta = scaledDelta;
    s.lastPass = frame;
    // Routines started during the pass take new slots or reuse freed ones; either way their wait
    // began in this frame and is skipped.
    const std::size_t count = s.slots.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (steady && s.lookAt[i] > frame) continue;
        Slot& slot = s.slots[i];
        if (!slot.handle || slot.stopped || slot.waitBegan == frame) continue;
        WaitState& w = slot.handle.promise().wait;
        if (w.kind == WaitKind::Seconds) {
            // The frames it slept through, each as it would have been counted.
            if (steady && s.lookAt[i] == frame)
                w.elapsed = slot.ahead;
            else if (slot.syncedTo < frame && slept != 0)
                for (long f = slot.syncedTo + 1; f < frame; ++f) w.elapsed += slept;
            w.elapsed += scaledDelta;
            slot.syncedTo = frame;
            if (!Over(w.elapsed, w.seconds)) {
                if (steady) {
                    s.lookAt[i] = Reckon(w, scaledDelta, frame, slot.ahead);
                } else {
                    s.lookAt[i] = frame + 1;
                    slot.ahead = w.elapsed;
                }
                continue;
            }
        }
        if (Ready(w)) s.Resume(i);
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
    s.steadyDelta = std::numeric_limits<float>::quiet_NaN();
}

}  // namespace engine
