/*
 * Compares the monitor's state with what the last update saw and plays the sounds of the
 * difference. The events only wake the component; Update works out for itself whether the panel
 * opened, switched or closed, and sets the alarm's volume on the way. It stays awake until the
 * snow timer has run out.
 */
#include "game/presentation/MonitorSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/office/AlarmController.h"
#include "game/office/CamerasController.h"
#include "game/profile/PlayerSettings.h"

namespace {
constexpr float kSnowSeconds = 0.18f;
}

void MonitorSounds::Awake() {
    audioSource = OrOwn(audioSource);
    calm_ = PlayerSettings::Flag(PlayerSettings::kReduceFlashing);
    // The panel's cameras raise the change when it opens, switches and closes.
    const auto wake = [this] { Wake(); };
    monitorChanged_ = CamerasController::MonitorChanged().Subscribe(wake);
    alarmOn_ = AlarmController::OnAlarmTurnOn().Subscribe(wake);
    alarmOff_ = AlarmController::OnAlarmTurnOff().Subscribe(wake);
}

void MonitorSounds::Update() {
    const bool open = CameraPanel && CameraPanel->activeInHierarchy();
    const std::string_view camera = CamerasController::CurrCamera();
    // Opening counts as a change even on the same camera, so the sounds and the room tone start
    // again.
    if (open && (!open_ || camera != shown_)) {
        if (audioSource && switchClip) audioSource->PlayOneShot(switchClip);
        if (audioSource && staticClip) audioSource->PlayOneShot(staticClip, 0.6f);
        if (!calm_) snowLeft_ = kSnowSeconds;
        if (roomTone) {
            const auto tone = cameraTones.find(camera);
            if (tone == cameraTones.end() || !tone->second.clip) {
                roomTone->Stop();
            } else {
                roomTone->SetClip(tone->second.clip);
                roomTone->SetLoop(true);
                roomTone->SetPitch(tone->second.pitch);
                roomTone->SetVolume(tone->second.volume);
                roomTone->Play();
            }
        }
    } else if (!open && open_ && roomTone) {
        roomTone->Stop();
    }
    open_ = open;
    if (camera != shown_) shown_ = camera;
    // The timer loses time in the very update that sets it: at 60 updates a second, 0.18 s shows
    // snow from the first update and hides it in the eleventh.
    snowLeft_ -= engine::Time::deltaTime();
    if (Snow && Snow->activeSelf() != (open && snowLeft_ > 0)) Snow->SetActive(open && snowLeft_ > 0);
    if (alarm) {
        // Without the empty check, no ringing alarm and no current camera would compare equal and
        // count as near.
        const bool onIt =
            open && !AlarmController::AlarmCamera().empty() && AlarmController::AlarmCamera() == camera;
        alarm->SetVolume(onIt ? alarmNear : alarmFar);
    }
    if (snowLeft_ <= 0) Sleep();
}
