#include "game/office/CamerasController.h"

#include "engine/core/Trace.h"

void CamerasController::Awake() {
    currCamera_ = "1-A";
}

void CamerasController::OnEnable() {
    OpenCamera(std::string(currCamera_));
}

void CamerasController::OpenCamera(std::string_view camera) {
    currCamera_ = std::string(camera);
    if (engine::Trace::enabled()) engine::Trace::Emit("camera", {{"name", currCamera_}});
}
