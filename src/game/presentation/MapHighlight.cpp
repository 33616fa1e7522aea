/*
 * Recolours the map's camera children when the current camera differs from the one last lit; a
 * monitor change wakes the component to check.
 */
#include "game/presentation/MapHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/office/CameraContent.h"
#include "game/office/CamerasController.h"

void MapHighlight::Awake() {
    changed_ = CamerasController::MonitorChanged().Subscribe([this] { Wake(); });
}

void MapHighlight::Light() {
    const std::string_view current = CamerasController::CurrCamera();
    // shown_ starts empty, so the first named camera always colours the map.
    if (shown_ == current) return;
    shown_ = current;
    for (const auto& child : gameObject().children()) {
        if (!IsCamera(child->name)) continue;
        if (auto* image = child->GetComponent<engine::Image>())
            image->color = child->name == current ? lit : dim;
    }
}
