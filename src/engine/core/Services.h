#pragma once
// A set of objects of distinct types, one of each, made at its first use and destroyed with the set,
// the last made first. The engine keeps its services in one; a scene keeps what belongs to it (the
// night's state) in another.
//
//   services.Get<Store>().entries   // made now if it was not yet
//   services.Clear();               // destroys them all; any made meanwhile goes too
#include <cstddef>
#include <vector>

namespace engine {

class Services {
  public:
    Services() = default;
    ~Services() { Clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    template <class T>
    T& Get() {
        const std::size_t id = Id<T>();
        if (id < slots_.size() && slots_[id].object) return *static_cast<T*>(slots_[id].object);
        return *static_cast<T*>(Make(
            id, []() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); }));
    }
    // Whether the T has been made (and not destroyed since).
    template <class T>
    bool Has() const {
        const std::size_t id = Id<T>();
        return id < slots_.size() && slots_[id].object;
    }
    void Clear();

  private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static std::size_t NextId();
    template <class T>
    static std::size_t Id() {
        static const std::size_t id = NextId();
        return id;
    }
    void* Make(std::size_t id, void* (*make)(), void (*destroy)(void*));

    std::vector<Slot> slots_;        // by type id
    std::vector<std::size_t> made_;  // the ids in the order they were made
};

}  // namespace engine
