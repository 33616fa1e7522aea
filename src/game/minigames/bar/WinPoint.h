#pragma once
// The exit at the end of the bar, shown when the stock is used up. Bert walking into it ends the
// game: the first video, then the second one if every product earned a coin, then the main menu.
#include "engine/core/Component.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/video/VideoClip.h"

namespace MiniGame3 {

class WinPoint : public engine::Component, public engine::TriggerListener {
  public:
    engine::VideoClipRef clip1;  // at the exit
    engine::VideoClipRef clip2;  // after a perfect game
    bool win = false;
    engine::GameObject* hint = nullptr;  // shown with the exit: where to go now

    void Activate();
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The continuation of the first video after a perfect game: the second video, then the menu. It
    // runs in the video scene, when the bar is gone, with the clip it was given.
    static void PlaySecondVideo(engine::VideoClipRef clip);

  private:
    bool reached_ = false;
};

}  // namespace MiniGame3
