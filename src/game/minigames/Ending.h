#pragma once
// What the three mini-games share at their end: the hand-over to the video scene and the way back to
// the main menu.
//
//   minigames::PlayEndingVideo(clip, [] { MiniGame1::GameController::CloseGame(); });
//
// The continuation runs in the video scene, after the mini-game's scene is gone: it holds what it
// needs by value (a second clip) and reaches scenes through static entries only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/video/VideoClip.h"

namespace minigames {

// Writes the clip and the continuation for the video scene and loads it. Without a clip (its file
// missing or damaged: the loader has said why) the continuation runs at once, so the player is never
// left in a video scene with nothing to play.
void PlayEndingVideo(engine::VideoClipRef clip, std::function<void()> then);

// Loads "MainMenu".
void LoadMainMenu();

// Escape (a phone's back button) leaves a mini-game for the main menu, as its Back button does.
class EscapeToMenu : public engine::Component {
  protected:
    void Update() override;
};

}  // namespace minigames
