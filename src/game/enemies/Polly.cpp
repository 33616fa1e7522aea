#include "game/enemies/Polly.h"

#include "engine/core/Trace.h"
#include "game/menus/CustomNightmareSettingsController.h"
#include "game/night/EndlessNightmare.h"
#include "game/night/Parameters.h"
#include "game/office/PollyMusicBox.h"
#include "game/presentation/PollyVisualizationController.h"

namespace {
constexpr const char* kMusicBoxRoom = "1-B";
}  // namespace

Polly::Polly(PollyVisualizationController* visualizationController_)
    : visualizationController(visualizationController_) {
    inTonight_ = false;  // until a set-up enables her
    SetUpTonight(
        Parameters::CurrentNight, [&] { RegularNightSetup(); }, [&] { EndlessNightmareSetup(); },
        [&] { CustomNightmareSetup(); });
}

Polly::~Polly() = default;

void Polly::RegularNightSetup() {
    Enable(Parameters::CurrentNight >= 7, true);
}

void Polly::EndlessNightmareSetup() {
    Enable(true, false);
}

void Polly::CustomNightmareSetup() {
    // Disabled: on no camera, deaf to the music box; the ghost flag keeps the last night's value.
    if (!CustomNightmareSettingsController::IsPollyEnabled()) return;
    Enable(CustomNightmareSettingsController::IsPollyGhost(), true);
}

void Polly::Enable(bool ghost, bool withBrokenBody) {
    inTonight_ = true;
    ghost_ = ghost;
    position_ = kMusicBoxRoom;
    musicEndSubscription_ = PollyMusicBox::OnMusicEnd.Subscribe([this] { OnMusicEnd(); });
    brokenPosition_ = ghost && withBrokenBody ? kMusicBoxRoom : "";
    if (visualizationController)
        spriteSubscription_ =
            visualizationController->OnSpriteChanged.Subscribe([this] { OnSpriteChanged(); });
}

void Polly::Teardown() {
    musicEndSubscription_.Reset();
    spriteSubscription_.Reset();
}

void Polly::OnSpriteChanged() {
    PositionChanged.Raise(position_);
}

void Polly::OnMusicEnd() {
    const std::string old = position_;
    position_.clear();
    if (engine::Trace::enabled())
        engine::Trace::Emit("position", {{"enemy", std::string(Name)}, {"from", old}, {"to", position_}});
    if (visualizationController) visualizationController->StartPollyAttack();
    if (!PositionChanged.HasSubscribers()) return;
    PositionChanged.Raise(kMusicBoxRoom);
    PositionChanged.Raise(position_);
}
