#pragma once
// Event<Args...>: a typed list of handlers.
//
//   static engine::Event<std::string, std::string> PositionChanged;
//   sub_ = PositionChanged.Subscribe([this](auto from, auto to) { ... });   // keep sub_ as a member
//   PositionChanged.Raise("1-A", "1-B");                                   // handlers run at once
//
// Raise calls the handlers that were subscribed when it began: a handler may subscribe or unsubscribe
// during a raise; one removed during the raise is skipped, one added is called from the next raise on.
// The Subscription that Subscribe returns unsubscribes when it is destroyed or reset, so a destroyed
// component is never called back. Either the event or the subscription may be destroyed first.
// Raising allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Subscription {
  public:
    // What the event does for its subscriptions, given its state and a subscription's id.
    struct Ops {
        void (*unsubscribe)(void*, std::uint64_t);
        bool (*contains)(const void*, std::uint64_t);
    };

    Subscription() = default;
    Subscription(std::weak_ptr<void> state, const Ops* ops, std::uint64_t id)
        : state_(std::move(state)), ops_(ops), id_(id) {}
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            state_ = std::move(o.state_);
            ops_ = o.ops_;
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ == 0) return;
        if (auto s = state_.lock()) ops_->unsubscribe(s.get(), id_);
        state_.reset();
        id_ = 0;
    }
    // Still on its event: not reset, the event alive, and its handler not dropped by Clear().
    bool active() const {
        if (id_ == 0) return false;
        auto s = state_.lock();
        return s && ops_->contains(s.get(), id_);
    }
    std::uint64_t id() const { return id_; }
    // Whether this subscription was made on the event whose state this is.
    bool IsOn(const void* state) const {
        if (id_ == 0) return false;
        auto s = state_.lock();
        return s && s.get() == state;
    }

  private:
    std::weak_ptr<void> state_;
    const Ops* ops_ = nullptr;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = state_->nextId++;
        state_->entries.push_back({id, std::make_unique<Handler>(std::move(handler))});
        return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(state_)), &kOps, id);
    }

    // A no-op when the subscription is not (or no longer) on this event: one of another event stays.
    void Unsubscribe(Subscription& subscription) {
        if (subscription.IsOn(state_.get())) subscription.Reset();
    }

    bool HasSubscribers() const {
        for (auto& e : state_->entries)
            if (e.id != 0) return true;
        return false;
    }

    void Raise(Args... args) {
        // Keep the state alive even if a handler destroys the event's owner.
        std::shared_ptr<State> keep = state_;
        State& s = *keep;
        const std::size_t count = s.entries.size();
        ++s.raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (s.entries[i].id == 0) continue;
            // The handler lives on the heap, so a Subscribe during the call may grow the list safely.
            Handler& handler = *s.entries[i].handler;
            handler(args...);
        }
        if (--s.raising == 0) Compact(s);
    }

    // Drops every handler (tests and program shutdown).
    void Clear() {
        for (auto& e : state_->entries) e.id = 0;
        if (state_->raising == 0) Compact(*state_);
    }

  private:
    struct Entry {
        std::uint64_t id;
        std::unique_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        int raising = 0;
    };

    static void Compact(State& s) {
        std::erase_if(s.entries, [](const Entry& e) { return e.id == 0; });
    }
    static void UnsubscribeThunk(void* raw, std::uint64_t id) {
        auto& s = *static_cast<State*>(raw);
        for (auto& e : s.entries)
            if (e.id == id) {
                e.id = 0;
                // During a raise the entry is only marked, so a running handler stays alive.
                if (s.raising == 0) Compact(s);
                return;
            }
    }
    static bool ContainsThunk(const void* raw, std::uint64_t id) {
        for (auto& e : static_cast<const State*>(raw)->entries)
            if (e.id == id) return true;
        return false;
    }
    static constexpr Subscription::Ops kOps{&Event::UnsubscribeThunk, &Event::ContainsThunk};

    std::shared_ptr<State> state_;
};

}  // namespace engine
