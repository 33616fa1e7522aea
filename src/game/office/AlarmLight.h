#pragma once
// The office's alarm light: a red wash that pulses while its animator's bool "Alarm" is set (the
// alarm sets it while it rings) and is dark otherwise. With the player's ReduceFlashing setting on it
// pulses at half the depth and half the speed. Dark, it waits for the bool to change.
//
//   light.AddComponent<engine::Image>(); light.AddComponent<engine::Animator>();
//   light.AddComponent<AlarmLight>();        // alarm.OfficeAnimator = that animator
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class AlarmLight : public engine::Component {
  public:
    engine::Animator* animator = nullptr;  // defaults to the animator on this object
    engine::Image* image = nullptr;        // defaults to the image on this object
    float maxAlpha = 0.35f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    float phase_ = 0;
    bool calm_ = false;  // ReduceFlashing, read once on waking
    engine::Subscription changed_;
};
