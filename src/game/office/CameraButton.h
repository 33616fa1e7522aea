#pragma once
// The alarm marker of one camera map button. A ring marks the button: its animator's bool "alarm" is
// set, and while it is the marker picture pulses. The marker is applied again each time the map is
// shown, so a ring while the map was hidden shows as soon as it is.
//
//   button.EnableAlarm();     // marked; blinks now if the map is shown, else when it next is
//   button.DisableAlarm();    // unmarked; the marker picture goes fully transparent
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class CameraButton : public engine::Component {
  public:
    engine::Animator* animator = nullptr;  // defaults to the animator on this object
    engine::Image* image = nullptr;        // the marker picture; defaults to the image on this object
    bool alarm = false;

    void EnableAlarm();
    void DisableAlarm();
    // The marker's shown state (the animator's "alarm").
    bool blinking() const { return blinking_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void SetShown(bool shown);
    void ApplyBlink();

    bool blinking_ = false;
    float phase_ = 0;
};
