#include "game/presentation/JumpscareEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/PlayerSettings.h"

namespace {

// The moments the office shows through during the flicker, in seconds since the jumpscare began: three
// drops, each shorter than the last.
constexpr struct { float from, to; } kDrops[] = {{0.30f, 0.36f}, {0.43f, 0.47f}, {0.55f, 0.575f}};

}  // namespace

JumpscareEffect::Pose JumpscareEffect::At(float t, bool calm) {
    Pose pose{};
    if (t < kLungeSeconds) {
        // Accelerating at the player: slow while far, fastest as it reaches past the edges.
        const float k = t / kLungeSeconds;
        pose.scale = kStartScale + (kPeakScale - kStartScale) * k * k * k;
    } else {
        const float since = t - kLungeSeconds;
        pose.scale = kHoldScale + (kPeakScale - kHoldScale) * std::exp(-since * 9.0f) +
                     0.015f * std::sin(since * 9.0f);
    }
    // A tremble through the lunge, a hard shake at the impact that dies away to a tremble in the hold.
    // Sines of unrelated periods, not random draws.
    const float shake = t < kLungeSeconds ? 8.0f : 4.0f + 40.0f * std::exp(-(t - kLungeSeconds) * 3.0f);
    pose.offset = {shake * std::sin(t * 71.0f), shake * std::cos(t * 53.0f)};

    if (calm) {
        pose.ground = std::clamp(t / kLungeSeconds, 0.0f, 1.0f);
        return pose;
    }
    pose.ground = t < kLungeSeconds ? 0.0f : 1.0f;
    for (const auto& drop : kDrops)
        if (t >= drop.from && t < drop.to) pose.ground = 0;
    return pose;
}

void JumpscareEffect::Awake() {
    audioSource = OrOwn(audioSource);
    ground = OrOwn(ground);
    calm_ = PlayerSettings::Flag(PlayerSettings::kReduceFlashing);
}

void JumpscareEffect::OnEnable() {
    time_ = 0;
    burstPending_ = burst != nullptr && !calm_;
    if (audioSource && sting) audioSource->PlayOneShot(sting);
    if (face)
        if (auto* rect = face->GetComponent<engine::RectTransform>()) {
            if (!homeKnown_) home_ = rect->anchoredPosition;
            homeKnown_ = true;
        }
    Show();
}

void JumpscareEffect::Update() {
    time_ += engine::Time::deltaTime();
    if (burstPending_) {
        burst->Play();
        burstPending_ = false;
    }
    Show();
}

void JumpscareEffect::Show() {
    const Pose pose = At(time_, calm_);
    if (ground) ground->color.a = pose.ground;
    if (!face) return;
    face->transform.localScale = {pose.scale, pose.scale};
    if (auto* rect = face->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = home_ + pose.offset;
}
