/*
 * Opens the exit and, when Bert walks into it, starts the ending: one video, or two in a row after
 * a perfect game, then the main menu.
 */
#include "game/minigames/bar/WinPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/analytics/Analytic.h"
#include "game/minigames/Ending.h"
#include "game/minigames/bar/GameController.h"

namespace MiniGame3 {

void WinPoint::Activate() {
    if (gameObject().activeSelf()) return;
    if (engine::Trace::enabled()) engine::Trace::Emit("exit", {{"state", "open"}});
    gameObject().SetActive(true);
    if (hint) hint->SetActive(true);
}

void WinPoint::OnTriggerEnter2D(engine::Collider2D& other) {
    // Once: walking out, back in and out again in the frames before the video scene loads is one exit.
    if (other.tag() != "MiniGame1Bert" || reached_) return;
    reached_ = true;
    if (engine::Trace::enabled()) {
        engine::Trace::Emit("exit", {{"state", "reached"}, {"perfect", win}});
        engine::Trace::Emit("minigame_end", {{"game", 3}, {"perfect", win}});
    }
    // clip2 is copied into the continuation because this object is gone by the time the video
    // scene runs it. If clip1 is missing, the continuation runs at once and goes on to the second
    // video.
    if (win)
        minigames::PlayEndingVideo(clip1, [second = clip2] { PlaySecondVideo(second); });
    else
        minigames::PlayEndingVideo(clip1, [] { GameController::CloseGame(); });
    Analytic::MiniGameCompleted(3);
}

void WinPoint::PlaySecondVideo(engine::VideoClipRef clip) {
    minigames::PlayEndingVideo(std::move(clip), [] { GameController::CloseGame(); });
}

}  // namespace MiniGame3
