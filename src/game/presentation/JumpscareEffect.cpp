#include "game/presentation/JumpscareEffect.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/PlayerSettings.h"

void JumpscareEffect::Awake() {
    audioSource = OrOwn(audioSource);
    calm_ = PlayerSettings::Flag(PlayerSettings::kReduceFlashing);
}

void JumpscareEffect::OnEnable() {
    time_ = 0;
    burstPending_ = burst != nullptr && !calm_;
    if (audioSource && sting) audioSource->PlayOneShot(sting);
    if (!face) return;
    face->transform.localScale = {1.35f, 1.35f};
    if (auto* rect = face->GetComponent<engine::RectTransform>()) {
        if (!homeKnown_) home_ = rect->anchoredPosition;
        homeKnown_ = true;
        rect->anchoredPosition = home_;
    }
}

void JumpscareEffect::Update() {
    time_ += engine::Time::deltaTime();
    if (burstPending_) {
        burst->Play();
        burstPending_ = false;
    }
    if (!face) return;
    // The lunge settles within a quarter of a second; the shake dies away over a second. Sines, not
    // random draws, so a seeded night is not shifted by its own jumpscare.
    const float lunge = std::exp(-time_ * 12.0f);
    const float s = 1.0f + 0.35f * lunge + 0.02f * std::sin(time_ * 9.0f);
    face->transform.localScale = {s, s};
    const float shake = 28.0f * std::exp(-time_ * 3.0f);
    if (auto* rect = face->GetComponent<engine::RectTransform>())
        rect->anchoredPosition =
            home_ + engine::Vec2{shake * std::sin(time_ * 71.0f), shake * std::cos(time_ * 53.0f)};
}
