#pragma once
// Shows what a video player reports: the shot's picture at its fade, panning and zooming as the shot
// says, the figure stepping over it, the caption in the subtitles' look, and the clip's score under
// all of it. Space, Return and Escape skip, as the "Skip" button does.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"

namespace engine {
class AudioSource;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

class CutsceneView : public engine::Component {
  public:
    engine::VideoPlayer* player = nullptr;
    engine::Image* picture = nullptr;
    engine::Image* figure = nullptr;  // placed by its feet
    engine::Text* caption = nullptr;
    engine::GameObject* captionBacking = nullptr;
    engine::AudioSource* score = nullptr;  // plays the clip's score

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Vec2 pictureHome_;
    bool scoreStarted_ = false;
    std::string figureImage_;
};
