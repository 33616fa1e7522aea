#include "game/office/CameraButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/office/CamerasController.h"

namespace {
constexpr float kBlinksPerSecond = 1.5f;
}  // namespace

void CameraButton::Awake() {
    animator = OrOwn(animator);
    image = OrOwn(image);
    button = OrOwn(button);
    if (button && cameras) button->Bind([this] { cameras->OpenCamera(gameObject().name); });
}

// Showing the map applies the marker again, so a ring while the map was hidden shows now.
void CameraButton::OnEnable() {
    phase_ = 0;
    SetShown(alarm);
}

void CameraButton::EnableAlarm() {
    alarm = true;
    if (gameObject().activeInHierarchy()) SetShown(true);
}

void CameraButton::DisableAlarm() {
    alarm = false;
    SetShown(false);
    if (image) image->color.a = 0;
}

void CameraButton::Update() {
    // Only a marker that rings moves: the others sleep until the alarm shows them.
    if (!blinking_) return Sleep();
    phase_ += engine::Time::deltaTime() * kBlinksPerSecond;
    phase_ -= std::floor(phase_);
    ApplyBlink();
}

void CameraButton::SetShown(bool shown) {
    blinking_ = shown;
    if (shown) Wake();
    if (animator) animator->SetBool("alarm", shown);
    ApplyBlink();
}

void CameraButton::ApplyBlink() {
    if (!blinking_ || !image) return;
    // A soft pulse between half and full strength, breathing out a little: the marker never disappears
    // while it rings.
    const float pulse = std::cos(phase_ * 6.2831853f);
    image->color.a = 0.75f + 0.25f * pulse;
    image->gameObject().transform.localScale = {1.04f + 0.04f * pulse, 1.04f + 0.04f * pulse};
}
