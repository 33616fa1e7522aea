#pragma once
// VideoScreen: the full-screen view of a VideoPlayer. The renderer draws the player's current shot
// fitted to the canvas over black, with its opacity (the fades) and its caption; a tap anywhere or
// Escape skips to the end of the clip (the player then raises endReached at once).
//
//   auto& o = scene.Create("Video");
//   auto& player = o.AddComponent<engine::VideoPlayer>();
//   o.AddComponent<engine::VideoScreen>();                   // shows `player`, the one on its object
//   player.SetClip(clip);  player.Play();
//
// A VideoPlayer without a VideoScreen is drawn the same way but cannot be skipped.
#include "engine/core/Component.h"

namespace engine {

class VideoPlayer;

class VideoScreen : public Component {
  public:
    // The player to show; falls back to the VideoPlayer on the same object.
    VideoPlayer* player = nullptr;
    bool skippable = true;

    VideoPlayer* Player() const;

    static constexpr float kCaptionSize = 44;  // canvas units

  protected:
    void Update() override;
};

}  // namespace engine
