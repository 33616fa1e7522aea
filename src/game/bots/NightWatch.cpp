/*
 * Polls the night's controller on each call and latches the outcome once play stops or the Endless
 * Nightmare has run long enough.
 */
#include "game/bots/NightWatch.h"

#include "engine/core/Time.h"
#include "game/night/GameController.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"

bool NightWatch::Over() {
    if (over_) return true;
    const GameController* night = GameController::instance;
    if (!night) return false;
    outcome_.time = engine::Time::timeSinceLevelLoad();
    outcome_.minute = night->clock().seconds();
    if (night->isGameActive()) {
        started_ = true;
        if (Parameters::CurrentNight == kEndlessNightmareNight && outcome_.minute >= kNightMinutes) {
            outcome_.result = "survived";
            over_ = true;
        }
        return over_;
    }
    // Inactive before any active frame means the night has yet to begin; without this check it
    // would count as a win.
    if (!started_) return false;
    outcome_.cause = night->lostTo();
    outcome_.result = outcome_.cause.empty() ? "win" : "lose";
    over_ = true;
    return true;
}
