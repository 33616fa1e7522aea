#include "game/office/AlarmController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/sprites/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystems.h"
#include "game/office/CameraButton.h"
#include "game/office/CamerasController.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"
#include "game/profile/PlayerSettings.h"

void AlarmController::Awake() {
    offKey_ = PlayerSettings::KeyFor("AlarmOff");
    keys_ = engine::Input::keysChanged.Subscribe([this] { Wake(); });
    AudioSource = OrOwn(AudioSource);
    if (auto* off = AlarmOffButton ? AlarmOffButton->GetComponent<engine::Button>() : nullptr)
        off->Bind([this] { OffAlarm(); });
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(); }, [&] { EndlessNightmareSetup(); },
        [&] { CustomNightmareSetup(); });
}

void AlarmController::RegularNightSetup() {
    const int n = Parameters::CurrentNight;
    if (n < 3) return;  // the first two nights have no alarm
    const float d = float(Parameters::SelectedDifficulty);
    ringBounds = {35.0f - 0.1f * float(n) - 0.4f * d, 40.0f - 0.1f * float(n) - 0.3f * d};
    StartCoroutine(PlayAlarm());
}

void AlarmController::EndlessNightmareSetup() {
    ringBounds = {35.0f, 40.0f};
    StartCoroutine(PlayAlarm());
    StartCoroutine(ringBounds.EndlessNightmareDifficultyUpdator(35.0f, 40.0f));
}

void AlarmController::CustomNightmareSetup() {
    // The alarm exists for Ronald; without him it stays silent.
    const int r = CustomNightmareRoster::RonaldDifficulty();
    if (!CustomNightmareRoster::IsRonaldEnabled() || r == 0) return;
    const float d = float(Parameters::SelectedDifficulty);
    ringBounds = {35.0f - 0.1f * float(r) - 0.3f * d, 40.0f - 0.1f * float(r) - 0.2f * d};
    StartCoroutine(PlayAlarm());
}

engine::Routine AlarmController::PlayAlarm() {
    while (true) {
        // Rings again after every wait, whether or not it was switched off in between.
        co_await ringBounds.Next();
        TurnOnAlarm();
    }
}

void AlarmController::TurnOnAlarm() {
    if (CamerasList.empty()) {
        engine::Log::Warning("The alarm has no cameras to ring at; give the scene its alarm cameras");
        return;
    }
    if (AudioSource) AudioSource->Play();
    alarmCamera() = CamerasList[std::size_t(engine::Random::Range(0, int(CamerasList.size())))];
    // A ring during a ring moves the alarm; the button marked before keeps its marker.
    engine::GameObject* buttonObject = CameraButtons ? CameraButtons->Child(alarmCamera()) : nullptr;
    CameraButton* button = buttonObject ? buttonObject->GetComponent<CameraButton>() : nullptr;
    if (button) {
        AlarmButton = button;
        button->EnableAlarm();
    } else {
        engine::Log::Warning("The alarm rings at '{}', which has no camera map button", alarmCamera());
    }
    if (OfficeAnimator) OfficeAnimator->SetBool("Alarm", true);
    if (AlarmOffButton) AlarmOffButton->SetActive(CamerasController::CurrCamera() == alarmCamera());
    if (engine::Trace::enabled()) engine::Trace::Emit("alarm_on", {{"camera", alarmCamera()}});
    OnAlarmTurnOn().Raise();
}

void AlarmController::OffAlarm() {
    if (AudioSource) AudioSource->Stop();
    if (AlarmButton) AlarmButton->DisableAlarm();
    if (AlarmOffButton) AlarmOffButton->SetActive(false);
    const std::string camera = alarmCamera();
    alarmCamera().clear();
    if (OfficeAnimator) OfficeAnimator->SetBool("Alarm", false);
    if (engine::Trace::enabled()) engine::Trace::Emit("alarm_off", {{"camera", camera}});
    OnAlarmTurnOff().Raise();
}

// The desktop's A (or the key the player chose) does what a tap on the alarm-off control does: only
// while a tap would reach it, so not while the control is hidden or the pause menu lies over it.
void AlarmController::Update() {
    if (!engine::Input::anyKeyDown()) return Sleep();
    if (engine::Input::GetKeyDown(offKey_) && AlarmOffButton && engine::ui::IsPointerTarget(*AlarmOffButton))
        OffAlarm();
}
