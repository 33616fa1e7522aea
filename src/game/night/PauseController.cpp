#include "game/night/PauseController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/night/GameController.h"

void PauseController::Awake() {
    engine::Time::setTimeScale(1);
    audioSource = OrOwn(audioSource);
    // Heard while the night stands still.
    if (audioSource) audioSource->useUnscaledTime = true;
    focus_ = engine::Platform::OnFocusChanged.Subscribe([this](bool focused) {
        if (!focused && !isPaused()) OnPauseClick();
    });
    if (PauseButton) PauseButton->Bind([this] { OnPauseClick(); });
    if (ResumeButton) ResumeButton->Bind([this] { OnResumeClick(); });
    for (engine::Button* restart : RestartButtons) restart->Bind([this] { RestartClick(); });
    for (engine::Button* home : HomeButtons) home->Bind([this] { OnHomeClick(); });
}

bool PauseController::isPaused() {
    return engine::Time::timeScale() == 0;
}

void PauseController::OnPauseClick() {
    // Once the night is won or lost its end runs on by itself to the next scene or the result screen,
    // which has its own ways out; a pause there would only freeze that.
    if (GameController::instance && !GameController::instance->isGameActive()) return;
    if (!isPaused() && audioSource && pauseClip) audioSource->PlayOneShot(pauseClip);
    engine::Time::setTimeScale(0);
    if (PauseMenu) PauseMenu->SetActive(true);
}

void PauseController::OnResumeClick() {
    if (isPaused() && audioSource && resumeClip) audioSource->PlayOneShot(resumeClip);
    engine::Time::setTimeScale(1);
    if (PauseMenu) PauseMenu->SetActive(false);
}

void PauseController::OnHomeClick() {
    // Back to normal speed first, so that the next scene does not start frozen.
    engine::Time::setTimeScale(1);
    engine::SceneManager::LoadScene("MainMenu");
}

void PauseController::RestartClick() {
    engine::Time::setTimeScale(1);
    engine::SceneManager::LoadScene("Game");
}
