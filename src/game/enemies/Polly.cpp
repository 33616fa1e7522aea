/*
 * Keeps Polly's place and ghost state and turns the end of the music into an attack. The
 * constructor first marks her as out of the night; a set-up may then call Enable, which places her
 * and subscribes to the music's end. OnMusicEnd clears the position before it raises OnAttack, so
 * listeners to either event already find her gone.
 */
#include "game/enemies/Polly.h"

#include "engine/core/Trace.h"
#include "game/enemies/OfficeSignals.h"
#include "game/profile/CustomNightmareRoster.h"
#include "game/profile/EndlessNightmare.h"
#include "game/profile/Parameters.h"

namespace {
constexpr const char* kMusicBoxRoom = "1-B";
}  // namespace

Polly::Polly() {
    N().inTonight = false;  // until a set-up enables her
    // The night's state belongs to the scene, so the flag is carried over from the service that
    // outlasts it.
    N().ghost = Last().ghost;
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
    if (!CustomNightmareRoster::IsPollyEnabled()) return;
    Enable(CustomNightmareRoster::IsPollyGhost(), true);
}

void Polly::Enable(bool ghost, bool withBrokenBody) {
    N().inTonight = true;
    N().ghost = ghost;
    Last().ghost = ghost;
    position_ = kMusicBoxRoom;
    musicEndSubscription_ = OfficeSignals::MusicEnd().Subscribe([this] { OnMusicEnd(); });
    brokenPosition_ = ghost && withBrokenBody ? kMusicBoxRoom : "";
}

void Polly::FollowFigure(engine::Event<>& figureChanged) {
    // The constructor has already settled inTonight, so when left out she ignores her figure.
    if (N().inTonight) spriteSubscription_ = figureChanged.Subscribe([this] { OnSpriteChanged(); });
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
    OnAttack.Raise();
    if (!PositionChanged.HasSubscribers()) return;
    // "1-B" is named although she has left it, because that is the camera whose picture must
    // change.
    PositionChanged.Raise(kMusicBoxRoom);
    PositionChanged.Raise(position_);
}
