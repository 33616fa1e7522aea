#pragma once
// An enemy's figure on the camera picture, dressed for the room the enemy stands in: one of the
// placements the content data gives for that camera, drawn anew at every arrival. Whether the figure
// is visible at all is the camera monitor's business; this only chooses its sprite, place and scale.
//
//   auto& figure = image.gameObject().AddComponent<CameraFigure>();
//   figure.Follow(Bert::PositionChanged, [] { return Bert::Position(); }, content.placements, "Bert");
//
// A position with no placement (an office door, "Unknown") leaves the figure as it was.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/office/CameraContent.h"

namespace engine {
class Image;
}

class CameraFigure : public engine::Component {
  public:
    using Moves = engine::Event<std::string_view, std::string_view>;

    engine::Image* CameraImage = nullptr;  // defaults to the image on this object

    // Keeps the enemy's placements out of all of them, and what tells where the enemy is.
    void Follow(Moves& moves, std::function<std::string_view()> position,
                const std::vector<CameraPlacement>& placements, std::string_view enemy);
    void Dress(std::string_view camera);

  protected:
    void Awake() override;
    void Start() override;

  private:
    Moves* moves_ = nullptr;
    std::function<std::string_view()> position_;
    std::vector<CameraPlacement> placements_;
    engine::Subscription subscription_;
};
