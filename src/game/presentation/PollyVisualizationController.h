#pragma once
// Polly's presentation. While she waits on camera "1-B" her figure there changes every 3 to 6 seconds
// among CameraSprites, and each change is announced (OnSpriteChanged) so the camera monitor can
// redraw. When the music box has run out, PollyAttack plays her run sound, runs her figure across the
// office during its last third, ends the night through the night controller and shows her jumpscare.
//
//   sub = visualizer.OnSpriteChanged.Subscribe([] { ... });
//   visualizer.StartPollyAttack();     // what Polly's OnAttack starts; every call is a full,
//                                      // independent attack
//
// Wired to the night controller (its pollyVisualizationController), it follows that night's Polly
// from its start: her attacks, and her figure's changes for her to redraw.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/resources/Sprite.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine
class GameController;
class PollyRun;

class PollyVisualizationController : public engine::Component {
  public:
    // Wired in the scene.
    GameController* gameController = nullptr;    // the night controller when unwired
    engine::AudioSource* audioSource = nullptr;  // the run sound; defaults to the one on this object
    engine::GameObject* PollyJumpscare = nullptr;
    ::PollyRun* PollyRun = nullptr;
    engine::GameObject* GhostObject = nullptr;
    engine::AudioClipRef PollyRunAudio;
    std::vector<engine::SpriteRef> CameraSprites;
    engine::Image* CameraImage = nullptr;
    engine::Color ghostColor{0.55f, 0.75f, 1.0f, 0.6f};

    engine::Event<> OnSpriteChanged;

    // A random figure on camera "1-B", then OnSpriteChanged.
    void UpdateCameraSprite();
    // Starts the attack routine (the music box has run out).
    void StartPollyAttack();
    // The same, for the scene.
    void AcivatePollyRun() { StartPollyAttack(); }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine SpriteUpdator();
    engine::Routine PollyAttack();
    void ShowJumpscare();

    engine::Subscription attack_;
};
