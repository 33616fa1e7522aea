#include "game/presentation/PollyVisualizationController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/enemies/Polly.h"
#include "game/night/GameController.h"
#include "game/presentation/PlatypusVisualizationController.h"
#include "game/presentation/PollyRun.h"

void PollyVisualizationController::Awake() {
    audioSource = OrOwn(audioSource);
}

void PollyVisualizationController::Start() {
    GameController* game = gameController ? gameController : GameController::instance;
    if (game && game->pollyVisualizationController == this) {
        ::Polly& polly = game->enemiesController().Polly();
        attack_ = polly.OnAttack.Subscribe([this] { StartPollyAttack(); });
        polly.FollowFigure(OnSpriteChanged);
    }
    StartCoroutine(SpriteUpdator());
    if (Polly::ShowsAsGhost()) {
        if (CameraImage) CameraImage->color = ghostColor;
        if (GhostObject) GhostObject->SetActive(true);
    }
}

engine::Routine PollyVisualizationController::SpriteUpdator() {
    while (true) {
        co_await engine::Wait(engine::Random::Range(3.0f, 6.0f));
        UpdateCameraSprite();
    }
}

void PollyVisualizationController::UpdateCameraSprite() {
    // The same figure may come twice in a row; the change is announced all the same.
    if (CameraImage && !CameraSprites.empty())
        CameraImage->sprite = CameraSprites[std::size_t(engine::Random::Range(0, int(CameraSprites.size())))];
    OnSpriteChanged.Raise();
}

void PollyVisualizationController::StartPollyAttack() {
    StartCoroutine(PollyAttack());
}

engine::Routine PollyVisualizationController::PollyAttack() {
    // A run that starts once the night is over (her music ran out under the "6 AM" screen or another's
    // jumpscare) is neither heard nor seen; she still arrives on time, to be refused.
    const GameController* atStart = gameController ? gameController : GameController::instance;
    const bool shown = !atStart || atStart->ShowsAttackOf(Polly::Name);
    // The run sound sets the timing: she runs during its last third and arrives as it ends.
    const float length = PollyRunAudio ? PollyRunAudio->length() : 0.0f;
    if (shown && audioSource && PollyRunAudio) audioSource->PlayOneShot(PollyRunAudio);
    const float runTime = length / 3.0f;
    co_await engine::Wait(length - runTime);
    if (shown && PollyRun) PollyRun->StartRunning(runTime);
    co_await engine::Wait(runTime);
    GameController* game = gameController ? gameController : GameController::instance;
    if (game && game->Lose(Polly::Name)) co_await engine::Wait(0.5f);
    ShowJumpscare();
}

void PollyVisualizationController::ShowJumpscare() {
    // A refused attack adds nothing to what the end of the night shows.
    const GameController* game = gameController ? gameController : GameController::instance;
    if (game && !game->ShowsAttackOf(Polly::Name)) return;
    if (Polly::isGhost())
        PlatypusVisualizationController::ActivateJumpscare(Polly::Name);
    else if (PollyJumpscare)
        PollyJumpscare->SetActive(true);
}
