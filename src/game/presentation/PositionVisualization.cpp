/*
 * Moves an enemy's figure between the camera picture and the office doors, and presents its
 * attack. OnPositionUpdate takes each move: a door position switches on that door's object, while
 * another position picks one of the placements for that camera and applies it to CameraImage. The
 * subclass supplies the doors through Doors().
 */
#include "game/presentation/PositionVisualization.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/sprites/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/night/GameController.h"
#include "game/presentation/PlatypusVisualizationController.h"

void PositionVisualization::OnPositionUpdate(std::string_view oldPosition, std::string_view newPosition) {
    const std::vector<Door> doors = Doors();
    // Leaving a door hides them all before the new position is handled, so a move from door to
    // door ends with just the new one shown.
    for (const Door& door : doors)
        if (oldPosition == door.position) {
            HideDoors();
            break;
        }
    for (const Door& door : doors)
        if (newPosition == door.position) {
            if (door.object) door.object->SetActive(true);
            return;
        }

    std::vector<const PositionImageStruct*> found;
    for (const PositionImageStruct& record : positionImageStructs)
        if (record.cam == newPosition) found.push_back(&record);
    // The picture keeps its previous figure when a camera has no placement.
    if (found.empty()) {
        engine::Log::Warning("{}{}", kNoPlacementWarning, newPosition);
        return;
    }
    // Range must exclude its upper bound: with two records it is given 0 and 2, and the index may
    // be 0 or 1. The draw is made even when there is no CameraImage.
    const PositionImageStruct& record = *found[std::size_t(engine::Random::Range(0, int(found.size())))];
    if (!CameraImage) return;
    CameraImage->sprite = record.sprite;
    if (auto* rect = CameraImage->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = record.position;
    CameraImage->gameObject().transform.localScale = {record.scale, record.scale};
}

void PositionVisualization::HideDoors() {
    for (const Door& door : Doors())
        if (door.object) door.object->SetActive(false);
}

// One call is enough, because OnPositionUpdate changes sprite, place and scale but not colour.
void PositionVisualization::TintGhost() {
    if (CameraImage) CameraImage->color = ghostColor;
    for (const Door& door : Doors()) {
        if (!door.object) continue;
        if (auto* image = door.object->GetComponent<engine::Image>()) image->color = ghostColor;
        if (auto* sprite = door.object->GetComponent<engine::SpriteRenderer>()) sprite->color = ghostColor;
    }
}

void PositionVisualization::ShowJumpscare(bool ghost, std::string_view enemy) {
    // With no night controller (a staged scene) every attack shows.
    if (const GameController* game = GameController::Instance(); game && !game->ShowsAttackOf(enemy)) return;
    // A ghost does not fall back to JumpScare, so without a presenter in the scene nothing is
    // shown.
    if (ghost)
        PlatypusVisualizationController::ActivateJumpscare(enemy);
    else if (JumpScare)
        JumpScare->SetActive(true);
}
