#include "game/office/Closet.h"

#include "engine/core/Trace.h"

void Closet::Awake() {
    isHiden_ = false;
}

void Closet::Hide() {
    isHiden_ = !isHiden_;
    if (engine::Trace::enabled()) engine::Trace::Emit("hide", {{"hidden", isHiden_}});
}

void Closet::ForceOpen() {}
