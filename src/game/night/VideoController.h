#pragma once
// The video scene ("VideoScene") plays one story clip full screen and then calls the continuation the
// previous scene left. Whoever loads the scene writes both first:
//
//   VideoController::clip = Resources::Load<VideoClip>("Cutscenes/bert");
//   VideoController::onEnd = [] { SceneManager::LoadScene("MainMenu"); };
//   SceneManager::LoadScene("VideoScene");
//
// Without a clip nothing plays and the continuation is never called. The continuation is taken out of
// `onEnd` before it is called, so it runs once and may set a new clip and continuation and load the
// video scene again. It runs after the scene that wrote it is gone: it holds what it needs by value
// and reaches scenes through static entries only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

class VideoController : public engine::Component {
  public:
    engine::VideoPlayer* player = nullptr;  // defaults to the player on this object
    engine::Button* SkipButton = nullptr;   // jumps to the clip's end

    static inline engine::VideoClipRef clip;
    static inline std::function<void()> onEnd;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void EndReached();

    engine::Subscription end_;
};
