/*
 * Runs one night from its set-up to the scene that follows it. Awake builds the clock and the
 * enemies; from then on the clock reports to UpdateTimeText and OnWin, while attacks arrive
 * through Lose. The first ending to find isGameActive_ set clears it and starts its sequence on
 * endOfNight_, so a later one cannot start a second. The win and the ordinary loss go on to load
 * another scene, while the endless loss stops at its result screen.
 */
#include "game/night/GameController.h"

#include <fmt/format.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/localization/Localization.h"
#include "game/analytics/Analytic.h"
#include "game/night/Share.h"
#include "game/night/VideoController.h"
#include "game/office/CamerasController.h"
#include "game/office/Closet.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"

std::string FormatNightTime(int minutes) {
    // Whole hours and the rest: 75 gives "01:15 AM", 5 gives "00:05 AM".
    return fmt::format("{:02}:{:02} AM", minutes / 60, minutes % 60);
}

EndlessResult FormatEndlessResult(int gameTime) {
    const int minutes = gameTime / 60;
    const int seconds = gameTime % 60;
    // The width is a minimum and hours are not split off: 3725 gives minutes 62 and seconds 5, so
    // "62:05".
    return {fmt::format("{:02}", minutes), fmt::format("{:02}", seconds),
            fmt::format("{:02}:{:02}", minutes, seconds)};
}

void GameController::Awake() {
    endOfNight_ = GetComponent<EndOfNight>();
    if (!endOfNight_) endOfNight_ = &gameObject().AddComponent<EndOfNight>();

    clock_ = std::make_unique<Clock>(
        *this, [this](int minutes) { UpdateTimeText(minutes); }, [this] { OnWin(); });
    // Must exist before the next line, which hands the cameras a pointer to its Polly.
    enemiesController_ = std::make_unique<EnemiesController>(*this, this);
    if (camerasController) camerasController->polly = &enemiesController_->Polly();
    instance = this;
    isGameActive_ = true;
    if (ShareButton) ShareButton->Bind([this] { ShareEndlessNightmareResult(); });
}

void GameController::OnDestroy() {
    if (enemiesController_) enemiesController_->Teardown();
    // Cleared only while it still points here, so a controller that has registered itself since
    // keeps its entry.
    if (instance == this) instance = nullptr;
}

void GameController::UpdateTimeText(int minutes) {
    if (TimeText) TimeText->SetText(FormatNightTime(minutes));
}

void GameController::OnWin() {
    if (!isGameActive_) return;  // an attack has already ended the night
    // Cleared before the sequence starts, so an attack during the win screen is refused by Lose.
    isGameActive_ = false;
    // This runs inside the clock's own routine; stopping it here is safe, it only returns.
    StopAllCoroutines();
    if (engine::Trace::enabled()) engine::Trace::Emit("win", {{"night", Parameters::CurrentNight}});
    endOfNight_->StartCoroutine(Win());
    Analytic::Win(clock_->seconds() / 60);
    if (Parameters::CurrentNight == kCustomNightmareNight) CustomNightmareRoster::CheckHardMode();
}

engine::Routine GameController::Win() {
    SwitchCamerasOff();
    // Saved before the wait, so leaving during the win screen keeps the progress.
    Parameters::SetMaxCompletedNight(Parameters::CurrentNight);
    Show(WinScreen);
    co_await engine::Wait(2.0f);
    // Nights 3 to 7 go through a story video, which leads to the menu afterwards; the others load
    // the menu directly.
    switch (Parameters::CurrentNight) {
        case 3:
            runVideo(BertKillVideo);
            break;
        case 4:
            runVideo(RonaldKillVideo);
            break;
        case 5:
            runVideo(GarryKillVideo);
            break;
        case 6:
            runVideo(PollyKillVideo);
            break;
        case 7:
            runVideo(FinalVideo);
            break;
        default:
            engine::SceneManager::LoadScene("MainMenu");
            break;
    }
}

void GameController::runVideo(engine::VideoClipRef clip) {
    // Both statics are written before the load because the video scene reads them once it runs.
    // With an empty clip its Start returns early and onEnd is never called, so the player would
    // stay in that scene.
    VideoController::clip = std::move(clip);
    VideoController::onEnd = &GameController::onVideoEnd;
    engine::SceneManager::LoadScene("VideoScene");
}

// Runs in the video scene, long after this night's controller is gone: it touches nothing of it.
void GameController::onVideoEnd() {
    engine::SceneManager::LoadScene("MainMenu");
}

bool GameController::Lose(std::string_view enemy) {
    // Done before the check, so even a refused attack closes the cameras.
    SwitchCamerasOff();
    if (!isGameActive_) {
        // The night is over already: the running end-of-night sequence goes on, everything else stops.
        StopAllCoroutines();
        // The closet is left alone, but the trace still tells where the player was.
        if (engine::Trace::enabled())
            engine::Trace::Emit(
                "lose", {{"enemy", std::string(enemy)}, {"accepted", false}, {"hidden", Closet::IsHiden()}});
        return false;
    }
    isGameActive_ = false;
    // Copied into a string, since the view may not outlive this call and ShowsAttackOf compares
    // against the name later.
    lostTo_ = enemy;
    // Read before ForceOpen, so the delay, the reports and the return value all describe the
    // moment of the attack.
    const bool hidden = Closet::IsHiden();
    if (engine::Trace::enabled())
        engine::Trace::Emit("lose", {{"enemy", std::string(enemy)}, {"accepted", true}, {"hidden", hidden}});
    if (hidden && closet) closet->ForceOpen();
    endOfNight_->StartCoroutine(LoseSequence(hidden));
    Analytic::Attack(std::string(enemy), clock_->seconds() % 60, hidden);
    return hidden;
}

engine::Routine GameController::LoseSequence(bool delay) {
    // The extra half second leaves room for the attacker of a hidden player, which shows itself
    // that much later.
    co_await engine::Wait(delay ? 1.5f : 1.0f);
    if (Parameters::CurrentNight == kEndlessNightmareNight) {
        // The scene stays on the result until the player leaves it.
        SetEndlessScreenResult(clock_->seconds());
        co_return;
    }
    Show(LoseScreen);
    co_await engine::Wait(1.0f);
    // Reached only by an ordinary loss: the endless night has returned above, and a win runs its
    // own sequence.
    Parameters::OfferRetry = true;
    engine::SceneManager::LoadScene("MainMenu");
}

void GameController::SetEndlessScreenResult(int gameTime) {
    Show(EndlessNightmareResultScreen);
    const EndlessResult result = FormatEndlessResult(gameTime);
    if (MinutesTextEndlessNightmare) MinutesTextEndlessNightmare->SetText(result.minutes);
    if (SecondsTextEndlessNightmare) SecondsTextEndlessNightmare->SetText(result.seconds);
    if (EndlessNightmareResultText)
        EndlessNightmareResultText->SetText(engine::Localization::GetString(
            "General", "endless_nightmare_result", result.time, ToString(Parameters::SelectedDifficulty)));
    // Reports whole minutes survived: 125 ticks count as 2.
    Analytic::EndlessNight(gameTime / 60);
}

void GameController::ShareEndlessNightmareResult() {
    // The count as of the request: the clock runs on behind the result screen.
    const EndlessResult result = FormatEndlessResult(clock_->seconds());
    const std::string message =
        engine::Localization::GetString("General", "endless_nightmare_share", result.time,
                                        ToString(Parameters::SelectedDifficulty), StorePageLink());
    if (share) share->ShareText("Brindlecote", message);
}

void GameController::SwitchCamerasOff() {
    if (camerasController) camerasController->gameObject().SetActive(false);
}

void GameController::Show(engine::GameObject* screen) {
    if (screen) screen->SetActive(true);
}
