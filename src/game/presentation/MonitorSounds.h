#pragma once
// What the monitor sounds like: a switch and a short burst of static (with a flash of snow on the
// picture) whenever it shows another camera or is switched on, and the alarm heard loud on the camera
// where it rings, quieter everywhere else. With the player's ReduceFlashing setting on, the burst of
// static is heard but the snow is not shown. Each camera room has a tone of its own, looped from the
// moment its picture is up until the monitor shows another or goes down: one of a few room clips, at
// the room's own pitch and loudness. Between changes of the monitor or the alarm, once the burst is
// over, it sleeps.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}

class MonitorSounds : public engine::Component {
  public:
    // The panel with the cameras (CamerasController): its opening, switching and closing wake this.
    engine::GameObject* CameraPanel = nullptr;
    engine::AudioSource* audioSource = nullptr;  // defaults to the one on this object
    engine::AudioClipRef switchClip;
    engine::AudioClipRef staticClip;
    engine::GameObject* Snow = nullptr;  // shown for the burst
    engine::AudioSource* alarm = nullptr;
    float alarmNear = 1.0f;  // volume on the ringing camera
    float alarmFar = 0.35f;  // anywhere else
    struct CameraTone {
        engine::AudioClipRef clip;
        float pitch = 1;
        float volume = 1;
    };
    engine::AudioSource* roomTone = nullptr;  // none: the rooms make no sound
    std::map<std::string, CameraTone, std::less<>> cameraTones;

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::string shown_;
    bool open_ = false;
    float snowLeft_ = 0;
    bool calm_ = false;  // ReduceFlashing, read once on waking
    engine::Subscription monitorChanged_, alarmOn_, alarmOff_;
};
