#pragma once
// What the four walkers' visualizers share: an enemy's image on the camera picture dressed for the room
// it stands in, its figures at the office doors, the ghost tint and the jumpscare.
//
// On a move (OnPositionUpdate): leaving a door the visualizer serves hides all its door figures;
// arriving at one shows that door's figure; any other position dresses the camera image with one of
// the records for that camera, drawn at random at every arrival. A position without a record (a
// camera not dressed for this enemy, "Unknown") logs a warning and leaves the image as it was.
// Whether the camera image is visible at all is the camera monitor's business.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/presentation/PositionImageStruct.h"

namespace engine {
class Image;
}

class PositionVisualization : public engine::Component {
  public:
    // Wired in the scene.
    std::vector<PositionImageStruct> positionImageStructs;
    engine::Color ghostColor{1, 1, 1, 1};
    engine::Image* CameraImage = nullptr;
    engine::GameObject* JumpScare = nullptr;  // the enemy's own jumpscare (none for Muskduck)

    void OnPositionUpdate(std::string_view oldPosition, std::string_view newPosition);

  protected:
    struct Door {
        std::string_view position;  // "OfficeLeft" or "OfficeRight"
        engine::GameObject* object;
    };
    // The doors this visualizer serves, with their figures.
    virtual std::vector<Door> Doors() const = 0;

    void HideDoors();
    // The camera image and every door figure that has a picture take the ghost colour.
    void TintGhost();
    // A ghost's attack is shown by the shared presenter, any other by the enemy's own jumpscare; an
    // attack refused after the night has ended shows nothing (GameController::ShowsAttackOf).
    void ShowJumpscare(bool ghost, std::string_view enemy);
    // Follows the enemy from the first frame: the subscriptions end with the component.
    template <class Enemy>
    void FollowMoves() {
        moves_ = Enemy::PositionChanged().Subscribe(
            [this](std::string_view from, std::string_view to) { OnPositionUpdate(from, to); });
        OnPositionUpdate(Enemy::Position(), Enemy::Position());
    }

    engine::Subscription moves_;
    engine::Subscription attack_;
};

// The warning for a position without a record, as logged.
inline constexpr std::string_view kNoPlacementWarning =
    "No matching positionImageStructs found for position: ";
