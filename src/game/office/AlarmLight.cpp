/*
 * Turns an animator's bool into the alpha of an image, sleeping while dark until a parameter
 * change wakes Update.
 */
#include "game/office/AlarmLight.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Image.h"
#include "game/profile/PlayerSettings.h"

void AlarmLight::Awake() {
    animator = OrOwn(animator);
    image = OrOwn(image);
    calm_ = PlayerSettings::Flag(PlayerSettings::kReduceFlashing);
    if (image) image->color.a = 0;
    if (animator) changed_ = animator->parameterChanged.Subscribe([this] { Wake(); });
}

void AlarmLight::Update() {
    if (!image) return;
    if (!animator || !animator->GetBool("Alarm")) {
        image->color.a = 0;
        phase_ = 0;
        Sleep();
        return;
    }
    phase_ += engine::Time::deltaTime();
    // One pulse a second; a gentler one every two seconds when flashing is reduced.
    const float depth = calm_ ? maxAlpha * 0.5f : maxAlpha;
    const float hz = calm_ ? 0.5f : 1.0f;
    // The cosine makes each pulse start dark, as phase_ restarts at 0: at 1 Hz and depth 0.35,
    // phase 0.25 gives 0.175 and 0.5 the full 0.35.
    image->color.a = depth * (0.5f - 0.5f * std::cos(phase_ * hz * 6.2831853f));
}
