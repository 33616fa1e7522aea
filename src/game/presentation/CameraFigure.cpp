/*
 * Follow stores the event, the position getter and one enemy's placements; Start then subscribes
 * and dresses the figure for the current room, and each later move dresses it again. Follow has to
 * come before Start, which is the one place that subscribes.
 */
#include "game/presentation/CameraFigure.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void CameraFigure::Follow(Moves& moves, std::function<std::string_view()> position,
                          const std::vector<CameraPlacement>& placements, std::string_view enemy) {
    moves_ = &moves;
    position_ = std::move(position);
    placements_.clear();
    // Copies the matches, so the caller's list need not outlive this call.
    for (const CameraPlacement& p : placements)
        if (p.enemy == enemy) placements_.push_back(p);
}

void CameraFigure::Awake() {
    CameraImage = OrOwn(CameraImage);
}

// The enemies stand in their starting rooms by the first frame.
void CameraFigure::Start() {
    if (moves_)
        subscription_ = moves_->Subscribe([this](std::string_view, std::string_view to) { Dress(to); });
    if (position_) Dress(position_());
}

void CameraFigure::Dress(std::string_view camera) {
    std::vector<const CameraPlacement*> found;
    for (const CameraPlacement& p : placements_)
        if (p.cam == camera) found.push_back(&p);
    // Returning here also keeps the random draw below from running on an empty range.
    if (found.empty() || !CameraImage) return;
    const CameraPlacement& p = *found[std::size_t(engine::Random::Range(0, int(found.size())))];
    // A sprite that fails to load keeps the previous one, while place and scale still change.
    if (auto sprite = engine::Resources::LoadSprite(p.sprite, engine::Resources::Missing::Quiet))
        CameraImage->sprite = sprite;
    if (auto* rect = CameraImage->GetComponent<engine::RectTransform>()) rect->anchoredPosition = p.position;
    CameraImage->gameObject().transform.localScale = {p.scale, p.scale};
}
