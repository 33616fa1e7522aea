#pragma once
// The alarm: at random intervals it starts ringing at one camera of the building, marks that camera's
// map button and lures Ronald to an office door. The player finds the marked camera and presses the
// alarm-off control shown there; switching it off sends Ronald back.
//
//   AlarmController::AlarmCamera();        // the ringing camera, "" while off
//   sub = AlarmController::OnAlarmTurnOn().Subscribe([] { ... });    // AlarmCamera() is already set
//   alarm.OffAlarm();                      // a click of the "AlarmOffButton" control; the A key does
//                                          // the same while a tap would reach that control
//
// The night's set-up runs at scene creation (Awake): nights 1 and 2 never ring; night n ≥ 3 waits
// U[35 − 0.1n − 0.4d, 40 − 0.1n − 0.3d] seconds between rings, the Endless Nightmare starts at 35–40 s
// and shrinks the waits as the night goes on, the Custom Nightmare rings only while Ronald takes part.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "game/enemies/OfficeSignals.h"
#include "game/profile/EndlessNightmare.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine
class CameraButton;

class AlarmController : public engine::Component {
  public:
    // Wired in the scene.
    engine::AudioSource* AudioSource = nullptr;    // the ringing; defaults to the one on this object
    std::vector<std::string> CamerasList;          // cameras where the alarm can ring
    engine::GameObject* CameraButtons = nullptr;   // parent of the map buttons, each named by its camera
    engine::GameObject* AlarmOffButton = nullptr;  // its button, if it has one, switches the alarm off
    engine::Animator* OfficeAnimator = nullptr;    // its bool "Alarm" is true while the alarm rings

    // The map button marked by the last ring; none before the first.
    CameraButton* AlarmButton = nullptr;
    MoveBounds ringBounds;  // the wait between two rings

    static engine::Event<>& OnAlarmTurnOn() { return OfficeSignals::AlarmTurnOn(); }
    static engine::Event<>& OnAlarmTurnOff() { return OfficeSignals::AlarmTurnOff(); }
    static const std::string& AlarmCamera() { return alarmCamera(); }
    // Every night starts with no alarm ringing: the camera is the night scene's state.

    void TurnOnAlarm();
    void OffAlarm();

  protected:
    void Awake() override;
    void Update() override;

  private:
    void RegularNightSetup();
    void EndlessNightmareSetup();
    void CustomNightmareSetup();
    engine::Routine PlayAlarm();

    // The night's: no alarm rings when a night begins.
    struct Night {
        std::string camera;
    };
    static std::string& alarmCamera() { return engine::SceneState<Night>().camera; }
    std::string offKey_ = "A";   // the key that switches the alarm off, as the player chose it
    engine::Subscription keys_;  // wakes it when a key goes down
};
