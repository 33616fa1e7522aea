#include "game/office/Closet.h"

#include "engine/core/Trace.h"
#include "game/office/PlayFromStart.h"

void Closet::Awake() {
    audioSource = OrOwn(audioSource);
    animator = OrOwn(animator);
}

void Closet::Hide() {
    isHiden_ = !isHiden_;
    if (engine::Trace::enabled()) engine::Trace::Emit("hide", {{"hidden", isHiden_}});
    if (animator) animator->SetBool("isHiden", isHiden_);
    // The same sound for going in and coming out.
    PlayFromStart(audioSource);
}

void Closet::ForceOpen() {
    if (animator) animator->SetTrigger("ForceOpen");
    if (audioSource) audioSource->PlayOneShot(forceOpenClip);
    OnForceOpen.Raise();
}
