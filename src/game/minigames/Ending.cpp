/*
 * Leaves a mini-game's scene, either for the video scene, with a clip and a follow-up step handed
 * over in static fields, or straight for the main menu.
 */
#include "game/minigames/Ending.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Input.h"
#include "game/night/VideoController.h"

namespace minigames {

void PlayEndingVideo(engine::VideoClipRef clip, std::function<void()> then) {
    if (!clip) {
        engine::Log::Warning("Mini-game: the ending video is missing; going on without it");
        if (then) then();
        return;
    }
    // Both statics are set before the load is requested, so the video scene finds them.
    VideoController::clip = std::move(clip);
    VideoController::onEnd = std::move(then);
    engine::SceneManager::LoadScene("VideoScene");
}

void LoadMainMenu() {
    engine::SceneManager::LoadScene("MainMenu");
}

void EscapeToMenu::Update() {
    if (engine::Input::GetKeyDown("Escape")) LoadMainMenu();
}

}  // namespace minigames
