#pragma once
// The call button: each press plays the call sound and raises OnCallGarry, which sends Garry back to
// "2-A", then locks the button for RestoreTimeSeconds (plus one second per difficulty step) of game
// time while the gauge fills.
//
//   sub_ = CallGarryButton::OnCallGarry.Subscribe([this] { CallJerry(); });
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/enemies/OfficeSignals.h"

class CallGarryButton : public engine::Component {
  public:
    static inline engine::Event<>& OnCallGarry = OfficeSignals::CallGarry;

    engine::Image* Image = nullptr;              // the cooldown gauge; defaults to this object's
    engine::Button* Button = nullptr;            // defaults to this object's
    engine::AudioSource* AudioSource = nullptr;  // defaults to this object's
    int RestoreTimeSeconds = 10;                 // the scene's base cooldown

    bool isInteractable() const { return _isInteractable; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void OnPress();

    bool _isInteractable = true;
    float _restoringTime = 0;
    // When the press came, in game time and in frames; the cooldown counts from the frame after it.
    double pressTime_ = 0;
    long pressFrame_ = -1;
};
