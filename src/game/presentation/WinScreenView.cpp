/*
 * Plays a short animation from one clock, time_, which OnEnable resets and Update advances. Show
 * works out heights, fades and light afresh from that time through RollAt and LightAt, so the
 * frame rate does not change the course of the scene.
 */
#include "game/presentation/WinScreenView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
float Smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    // Flat at both ends and steepest in the middle: k = 0.25 gives about 0.16, k = 0.5 gives 0.5.
    return k * k * (3 - 2 * k);
}

void Set(engine::GameObject* o, float y, float alpha) {
    if (!o) return;
    if (auto* rect = o->GetComponent<engine::RectTransform>()) rect->anchoredPosition.y = y;
    if (auto* image = o->GetComponent<engine::Image>()) image->color.a = alpha;
}
}  // namespace

float WinScreenView::RollAt(float time) {
    return Smooth((time - kRollAt) / kRollSeconds);
}

float WinScreenView::LightAt(float time) {
    const float k = std::clamp((time - kRollAt) / kLightSeconds, 0.0f, 1.0f);
    return 1 - (1 - k) * (1 - k);  // quick at first, settling
}

void WinScreenView::OnEnable() {
    time_ = 0;
    // Learnt only once: after a roll the outgoing digits stand 70 away from their homes, and
    // reading them again would shift the next showing.
    if (homes_.empty())
        for (const Roll& roll : rolls) {
            const auto* rect = roll.from ? roll.from->GetComponent<engine::RectTransform>() : nullptr;
            homes_.push_back(rect ? rect->anchoredPosition.y : 0);
        }
    Show();
}

void WinScreenView::Update() {
    time_ += engine::Time::deltaTime();
    Show();
}

void WinScreenView::Show() {
    const float roll = RollAt(time_);
    for (std::size_t i = 0; i < rolls.size() && i < homes_.size(); ++i) {
        // Up the screen is down the canvas's y.
        Set(rolls[i].from, homes_[i] - kRollDistance * roll, 1 - roll);
        // Both digits use the outgoing one's home: at roll 0.5 they stand 35 to either side of it,
        // each at half alpha.
        Set(rolls[i].to, homes_[i] + kRollDistance * (1 - roll), roll);
    }
    const float light = LightAt(time_);
    if (Light) Light->color.a = light;
    if (Sky) {
        const float v = 0.45f + 0.55f * light;
        Sky->color = {v, v, v, 1};
    }
    // The clock's digits catch the light too, from a dim bone to the paper of the morning.
    const float d = 0.7f + 0.3f * light;
    // Alpha is carried over because Set has just used it for the roll's fade.
    for (engine::Image* image : digits)
        if (image) image->color = {d, d, d, image->color.a};
}
