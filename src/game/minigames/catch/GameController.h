#pragma once
// The catch game ("MiniGame1"): Bert catches falling items for points; at 3000 points the ending
// video plays and the game goes back to the main menu. There is no way to lose.
//
//   controller.SetPoints(controller.Points() + item.Points());   // shows the score, may end the game
//   sub_ = MiniGame1::GameController::OnPointsChanged().Subscribe([](int points) { ... });
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"

namespace MiniGame1 {

class GameController : public engine::Component {
  public:
    static constexpr int kWinningPoints = 3000;

    engine::VideoClipRef clip;  // the ending video

    // Raised with the new score on every change. A new event is made with each scene, so nothing of an
    // earlier game stays subscribed.
    static engine::Event<int>& OnPointsChanged();

    int Points() const { return _points; }
    // Stores, shows and, at 3000 or more, ends the game: once, however many writes follow in the frame.
    void SetPoints(int value);
    bool ended() const { return ended_; }

    // Loads "MainMenu": the end of the ending video, and the Back button.
    static void CloseGame();

  protected:
    void Awake() override;

  private:
    void EndGame();

    int _points = 0;
    bool ended_ = false;
    // The scene's (engine::SceneState): each game's score starts with no one listening from the last.
    struct Score {
        engine::Event<int> changed;
    };
};

// Shows the score.
class UIController : public engine::Component {
  public:
    engine::Text* PointsText = nullptr;

  protected:
    void Start() override;

  private:
    engine::Subscription points_;
};

}  // namespace MiniGame1
