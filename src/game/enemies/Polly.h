#pragma once
// Polly does not walk: she sits in the music-box room "1-B" for as long as the music box plays, and
// when its music runs out she leaves and attacks. Her visualizer, which listens to OnAttack, carries
// the attack out (the run, the loss, the jumpscare); this model keeps her position and ghost state and
// tells the camera monitor when camera "1-B" must be redrawn.
//
//   Polly polly;                   // set-up for Parameters::CurrentNight
//   sub = polly.OnAttack.Subscribe([&] { visualizer.StartPollyAttack(); });
//   polly.FollowFigure(visualizer.OnSpriteChanged);   // her picture on "1-B" changed: redraw it
//   polly.Position();              // "1-B" while the music plays, "" once it has run out
//   sub = polly.PositionChanged.Subscribe([](std::string_view camera) { /* redraw camera */ });
//   polly.Teardown();              // stops listening to the music box and to her figure
//
// Unlike the walkers, her position belongs to the instance; only the ghost flag is static.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"

class Polly {
  public:
    static constexpr std::string_view Name = "Polly";

    Polly();
    ~Polly();
    Polly(const Polly&) = delete;
    Polly& operator=(const Polly&) = delete;

    static bool isGhost() { return N().ghost; }
    // Her ghost look (the tint, the ghost music box) belongs to a ghost in tonight's night; left out of
    // a Custom Nightmare she keeps her last night's flag but shows none of it.
    static bool ShowsAsGhost() { return N().ghost && N().inTonight; }
    const std::string& Position() const { return position_; }
    // The camera of her broken body; empty when there is none (or she takes no part in the night).
    const std::string& BrokenPosition() const { return brokenPosition_; }

    // Names one camera to redraw; not an old and a new position.
    engine::Event<std::string_view> PositionChanged;
    // The music ran out and she sets off: each end of the music, one attack.
    engine::Event<> OnAttack;

    // Redraws "1-B" at each change of her figure there, while she takes part in the night.
    void FollowFigure(engine::Event<>& figureChanged);

    // The music box's end: she leaves "1-B" and her attack starts. Each end starts one more attack.
    void OnMusicEnd();
    // Her camera picture has a new figure.
    void OnSpriteChanged();
    void Teardown();

  private:
    void RegularNightSetup();
    void EndlessNightmareSetup();
    void CustomNightmareSetup();
    void Enable(bool ghost, bool withBrokenBody);

    // The night's (engine::SceneState): whether she is a ghost and takes part tonight. Left out, she
    // keeps the flag of the last night she played in this run, which the engine remembers.
    struct Night {
        bool ghost = false;
        bool inTonight = false;
    };
    struct LastNight {
        bool ghost = false;
    };
    static Night& N() { return engine::SceneState<Night>(); }
    static LastNight& Last() { return engine::Engine::Service<LastNight>(); }
    std::string position_;
    std::string brokenPosition_;
    engine::Subscription musicEndSubscription_;
    engine::Subscription spriteSubscription_;
};
