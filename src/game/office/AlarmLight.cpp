#include "game/office/AlarmLight.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Image.h"

void AlarmLight::Awake() {
    animator = OrOwn(animator);
    image = OrOwn(image);
    if (image) image->color.a = 0;
}

void AlarmLight::Update() {
    if (!image) return;
    if (!animator || !animator->GetBool("Alarm")) {
        image->color.a = 0;
        phase_ = 0;
        return;
    }
    phase_ += engine::Time::deltaTime();
    image->color.a = maxAlpha * (0.5f - 0.5f * std::cos(phase_ * 6.2831853f));
}
