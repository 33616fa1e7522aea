/*
 * Passes a component's changes of state on to Lifecycle, and ends its routines when it is
 * destroyed.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    // Routines must never outlive their host, whatever path destroyed it.
    if (routineCount_ > 0) Routines::HostGone(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored by now, so a scene still being built keeps the new value without
    // any callbacks.
    if (destroyed_ || gameObject_->scene().building()) return;
    if (enabled) {
        if (gameObject_->activeInHierarchy()) Lifecycle::BringLive(*this);
    } else {
        Lifecycle::TakeDown(*this);
    }
}

void Component::Sleep() {
    Lifecycle::Sleep(*this);
}

void Component::Wake() {
    Lifecycle::Wake(*this);
}

}  // namespace engine
