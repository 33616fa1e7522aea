#pragma once
// Routines: C++20 coroutines hosted by a component, read like a timeline.
//
//   engine::Routine Walk() {
//       const engine::Wait step{1.0f};            // a prepared wait, reused every loop
//       while (true) {
//           co_await step;                        // resumes on the first frame 1 s of scaled time has passed
//           co_await engine::Wait(Random::Range(2.f, 4.f));   // length fixed when the wait begins
//           co_await engine::NextFrame{};
//           co_await engine::WaitUntil([this] { return ready; });   // tested once per frame
//       }
//   }
//   handle = StartCoroutine(Walk());              // the first step runs at once, inside this call
//
// A wait counts from the frame in which it began, wherever in the frame that was (input, Start, Update,
// the routine pass, a tween's completion, an audio end, a destroy, a scene build): that frame's routine
// pass never tests it, so NextFrame resumes at the next frame and Wait(2) after 2 s of frames.
//
// Stopping (one handle, or every routine of a host) only marks a routine: it is never resumed again and
// is destroyed after the step that is running returns, so a routine may stop itself or its host's other
// routines. Handles carry a generation, so a handle to a finished routine is harmless. Routines end
// with their host (destroyed, or its object made inactive). A tick of a waiting routine allocates nothing.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>

namespace engine {

class Component;

// Something that finishes later (an initialisation, a load). Routines can wait for it.
class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    void Complete() { done_ = true; }

  private:
    bool done_ = false;
};

enum class WaitKind { None, Seconds, NextFrame, Until, Operation };

struct WaitState {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    double elapsed = 0;
    const std::function<bool()>* condition = nullptr;
    const AsyncOperation* operation = nullptr;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // The scheduler takes the coroutine over.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

// co_await Wait(seconds): seconds of scaled game time; zero or less resumes at the next frame.
struct Wait {
    float seconds = 0;
    constexpr explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Seconds, seconds, 0.0, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::NextFrame}; }
    void await_resume() const noexcept {}
};

// Waits until the condition holds, testing it once per frame from the next frame on.
class WaitUntil {
  public:
    explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Until, 0, 0.0, &condition_, nullptr};
    }
    void await_resume() const noexcept {}

  private:
    std::function<bool()> condition_;
};

struct WaitFor {
    const AsyncOperation& operation;
    bool await_ready() const noexcept { return operation.isDone(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Operation, 0, 0.0, nullptr, &operation};
    }
    void await_resume() const noexcept {}
};

struct RoutineHandle {
    std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    bool valid() const { return slot != std::numeric_limits<std::uint32_t>::max(); }
};

// The scheduler. Components call it through StartCoroutine/StopCoroutine/StopAllCoroutines.
class Routines {
  public:
    static RoutineHandle Start(Component& host, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(const Component& host);
    static bool IsRunning(RoutineHandle handle);
    // The host's memory is going away: its routines end, and a running one forgets its host.
    static void HostGone(const Component& host);
    // Frame loop, once per frame after Update: resumes every routine whose wait is over, given this
    // frame's scaled delta. A wait that began in this frame (Time::frameCount()) is first tested in the
    // next frame's pass.
    static void Tick(float scaledDelta);
    static std::size_t Count();
    // Tests and batch runs: drops every routine; the next ones take the slots in a fresh program's order.
    static void Reset();
};

}  // namespace engine
