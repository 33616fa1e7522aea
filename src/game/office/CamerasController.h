#pragma once
// The camera monitor: the panel over the office with the camera map, one camera picture with its
// caption, and an image per enemy that shows while the enemy stands in the displayed room. It
// remembers the last camera shown and redraws at once when an enemy enters or leaves that room.
//
//   cameras.OpenCamera("2-A");        // bound to each map button; the camera becomes CurrCamera()
//   panel.SetActive(true);            // opening shows CurrCamera(); closing mutes and releases the
//                                     // music box
//
// It also carries two devices' controls: the music box's wind button (on "1-B" only) and the
// alarm-off control (on the ringing camera only).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class Polly;
class PollyMusicBox;

class CamerasController : public engine::Component {
  public:
    // Wired in the scene.
    ::PollyMusicBox* PollyMusicBox = nullptr;
    engine::GameObject* PollyMusicBoxButton = nullptr;
    engine::GameObject* AlarmButton = nullptr;  // the same control as the alarm's AlarmOffButton
    engine::Image* CameraImage = nullptr;
    engine::Text* CameraText = nullptr;
    engine::Image* PollyImage = nullptr;
    engine::Image* BertImage = nullptr;
    engine::Image* GarryImage = nullptr;
    engine::Image* RonaldImage = nullptr;
    engine::Image* MuskduckImage = nullptr;
    engine::Image* BrokenPollyImage = nullptr;
    engine::Image* BrokenBertImage = nullptr;
    engine::Image* BrokenGarryImage = nullptr;
    engine::Image* BrokenRonaldImage = nullptr;

    // Set by the night controller when it creates the enemies.
    Polly* polly = nullptr;

    // The camera shown last; "1-A" at the start of every night.
    static std::string_view CurrCamera() { return currCamera(); }
    // Raised when the monitor shows a camera (opening, switching, a redraw) and when it goes down.
    static engine::Event<>& MonitorChanged() { return engine::SceneState<Night>().monitorChanged; }
    // Every night starts on "1-A" from the moment its scene is built (the camera is the night scene's
    // state): the panel starts closed and is not awoken until it first opens, while the alarm reads
    // CurrCamera() before that.

    void OpenCamera(std::string_view camera);
    // Polly names a camera to redraw.
    void UpdateCamera(std::string_view camera);
    // A walker moved from camera1 to camera2.
    void UpdateCamera(std::string_view camera1, std::string_view camera2);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The night's: each night's monitor opens on "1-A".
    struct Night {
        std::string current = "1-A";
        engine::Event<> monitorChanged;
    };
    static std::string& currCamera() { return engine::SceneState<Night>().current; }
    std::string label_;    // the camera's caption, rebuilt in place
    std::string picture_;  // the camera picture's resource path
    engine::Subscription pollySubscription_;
    engine::Subscription bertSubscription_;
    engine::Subscription garrySubscription_;
    engine::Subscription ronaldSubscription_;
    engine::Subscription muskduckSubscription_;
};
