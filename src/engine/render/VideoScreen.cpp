/*
 * Passes a press or Escape on to the shown player as a skip, but only while that player is
 * playing.
 */
#include "engine/render/VideoScreen.h"

#include "engine/ui/Input.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

VideoPlayer* VideoScreen::Player() const {
    return OrOwn(player);
}

void VideoScreen::Update() {
    VideoPlayer* p = Player();
    if (!skippable || !p || !p->isPlaying()) return;
    if (Input::pointerPressedThisFrame() || Input::GetKeyDown("Escape")) p->Skip();
}

}  // namespace engine
