// The browser build's one look inside for the page's tests: where a named control of the current
// scene is on the 1920 × 1080 canvas, so that a test taps it as a finger would, as the headless
// runner's `tap NAME` does; and a share of a text through the platform, as the endless result's
// share button makes it (that screen is minutes of play away), to see it reach the page; whether
// analytics uploads would be allowed now, and whether the sound output runs.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/app/HeadlessInput.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"

namespace {
// The point of the first shown control of that name (or slash path); none: (-1, -1).
engine::Vec2 PointOf(const char* name) {
    engine::Scene* scene = engine::SceneManager::Current();
    if (!scene || !name) return {-1, -1};
    const std::string wanted(name);
    engine::GameObject* target = nullptr;
    if (wanted.find('/') != std::string::npos) {
        target = scene->Find(wanted);
    } else {
        for (engine::GameObject* o :
             scene->FindAll([&](const engine::GameObject& g) { return g.name == wanted; }))
            if (engine::headless::Reachable(*o)) {
                target = o;
                break;
            }
    }
    const auto p = target ? engine::headless::ControlPoint(*target) : std::nullopt;
    return p ? *p : engine::Vec2{-1, -1};
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float brindlecote_control_x(const char* name) {
    return PointOf(name).x;
}
extern "C" EMSCRIPTEN_KEEPALIVE float brindlecote_control_y(const char* name) {
    return PointOf(name).y;
}
extern "C" EMSCRIPTEN_KEEPALIVE void brindlecote_share_for_test(const char* text) {
    if (text) engine::Platform::ShareText(text);
}
extern "C" EMSCRIPTEN_KEEPALIVE int brindlecote_uploads_allowed() {
    return engine::AnalyticsClient::UploadAllowed();
}
extern "C" EMSCRIPTEN_KEEPALIVE int brindlecote_sound_running() {
    return engine::audio::OutputRunning();
}
#endif
