#pragma once
// One camera's button on the map, named by its camera: a tap shows that camera on the monitor. And its
// alarm marker: a ring marks the button (its animator's bool "alarm" is set), and while it is the
// marker picture pulses. The marker is applied again each time the map is shown, so a ring while the
// map was hidden shows as soon as it is.
//
//   button.EnableAlarm();     // marked; blinks now if the map is shown, else when it next is
//   button.DisableAlarm();    // unmarked; the marker picture goes fully transparent
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine
class CamerasController;

class CameraButton : public engine::Component {
  public:
    engine::Animator* animator = nullptr;  // defaults to the animator on this object
    engine::Image* image = nullptr;        // the marker picture; defaults to the image on this object
    engine::Button* button = nullptr;      // defaults to the button on this object
    CamerasController* cameras = nullptr;  // what a tap asks to show the camera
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
