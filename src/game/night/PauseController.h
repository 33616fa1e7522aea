#pragma once
// Pause, resume and the two ways out of a night that the player chooses. The pause is nothing but the
// time scale: at 0 every routine, tween and sound of the night stands still.
//
//   pause.OnPauseClick();      // time scale 0, pause menu shown; nothing once the night has ended
//   pause.OnResumeClick();     // time scale 1, menu hidden
//   pause.OnHomeClick();       // time scale 1, then "MainMenu"
//   pause.RestartClick();      // time scale 1, then "Game" again with the same night and difficulty
//
// The night always starts unpaused (every scene does), and losing the window's focus opens the pause
// menu by itself while the night goes on. Pausing and resuming are heard (pauseClip, resumeClip),
// through a source in unscaled time.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

class PauseController : public engine::Component {
  public:
    // The pause menu; optional (the pause button's wiring can show it instead).
    engine::GameObject* PauseMenu = nullptr;
    engine::AudioSource* audioSource = nullptr;  // defaults to the one on this object
    engine::AudioClipRef pauseClip, resumeClip;
    // Its controls, bound when it wakes: the pause button, the pause menu's resume, and the ways out
    // (the pause menu's and the Endless Nightmare result's restart and home buttons).
    engine::Button* PauseButton = nullptr;
    engine::Button* ResumeButton = nullptr;
    std::vector<engine::Button*> RestartButtons, HomeButtons;

    void OnPauseClick();
    void OnResumeClick();
    void OnHomeClick();
    void RestartClick();

    static bool isPaused();

  protected:
    void Awake() override;

  private:
    engine::Subscription focus_;
};
