#pragma once
// The catcher: Bert walks along the bottom of the screen while the player holds the left or the
// right half of it (a finger or the mouse), or an arrow key, and catches every item he touches.
//
//   auto& input = bert.AddComponent<MiniGame1::TouchInputController>();
//   auto& catcher = bert.AddComponent<MiniGame1::BertComtroller>();
//   catcher.Controller = &input;  catcher.gameController = &controller;
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics2d/Collider2D.h"

namespace MiniGame1 {

class GameController;

// Which way the player is steering this frame: -1 left, 0 none, 1 right.
class TouchInputController : public engine::Component {
  public:
    float direction() const { return direction_; }

    // The pointer's x against half the screen's width, both in the window's pixels: left of the
    // middle pixel steers left, the middle and right of it steer right.
    static float DirectionOfPointer(float pointerPixelX, int screenPixelWidth);

  protected:
    void Update() override;

  private:
    float direction_ = 0;
};

class BertComtroller : public engine::Component, public engine::TriggerListener {
  public:
    TouchInputController* Controller = nullptr;
    GameController* gameController = nullptr;
    float speed = 5;  // world units per second
    float maxX = 5;   // x stays within -maxX .. maxX
    // Played on the catcher's audio source when an item lands: one that adds points, one that takes.
    engine::AudioSource* audioSource = nullptr;
    engine::AudioClipRef catchSound;
    engine::AudioClipRef badSound;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

  protected:
    void Awake() override {
        Controller = OrOwn(Controller);
        audioSource = OrOwn(audioSource);
    }
    void Update() override;
};

}  // namespace MiniGame1
