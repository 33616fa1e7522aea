/*
 * Flips the shared hiding flag on each tap and lets the animator, the trace and the listeners
 * follow it, while ForceOpen runs its own animation, clip and event.
 */
#include "game/office/Closet.h"

#include "engine/core/Trace.h"
#include "game/office/PlayFromStart.h"

void Closet::Awake() {
    audioSource = OrOwn(audioSource);
    animator = OrOwn(animator);
    button = OrOwn(button);
    if (button) button->Bind([this] { Hide(); });
}

void Closet::Hide() {
    OfficeSignals::hidden() = !OfficeSignals::hidden();
    if (engine::Trace::enabled()) engine::Trace::Emit("hide", {{"hidden", OfficeSignals::hidden()}});
    if (animator) animator->SetBool("isHiden", OfficeSignals::hidden());
    // The same sound for going in and coming out.
    PlayFromStart(audioSource);
    // Raised last, so listeners find the flag already flipped.
    OfficeSignals::HiddenChanged().Raise();
}

void Closet::ForceOpen() {
    if (animator) animator->SetTrigger("ForceOpen");
    if (audioSource) audioSource->PlayOneShot(forceOpenClip);
    OnForceOpen().Raise();
}
