#include "engine/core/Services.h"

#include <atomic>

namespace engine {

std::size_t Services::NextId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void* Services::Make(std::size_t id, void* (*make)(), void (*destroy)(void*)) {
    // Made before it is stored: its constructor may make others, which may grow the slots.
    void* object = make();
    if (id >= slots_.size()) slots_.resize(id + 1);
    slots_[id] = {object, destroy};
    made_.push_back(id);
    return object;
}

void Services::Clear() {
    // One that a destructor makes anew is destroyed in its turn.
    while (!made_.empty()) {
        const std::size_t id = made_.back();
        made_.pop_back();
        const Slot slot = slots_[id];
        slots_[id] = {};
        slot.destroy(slot.object);
    }
}

}  // namespace engine
