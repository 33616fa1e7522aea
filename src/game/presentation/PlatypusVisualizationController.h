#pragma once
// The shared jumpscare presenter. A ghost's attack is shown by it rather than by the enemy's own
// jumpscare: its figure's two eyes and its burst of particles take the attacker's colour. It also keeps
// a figure in the office from night 2 on, which is gone once its jumpscare has started.
//
//   PlatypusVisualizationController::ActivateJumpscare("Garry");   // from a ghost's attack
//
// Reached through the static call, so the visualizers need no reference to it; with no presenter in
// the scene the call does nothing.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class ParticleEmitter;
}  // namespace engine

class PlatypusVisualizationController : public engine::Component {
  public:
    // Wired in the scene.
    engine::GameObject* Jumpscare = nullptr;
    engine::GameObject* Office = nullptr;
    engine::Image* eay1 = nullptr;
    engine::Image* eay2 = nullptr;
    engine::Color BertColor, PollyColor, GarryColor, RonaldColor;
    engine::ParticleEmitter* particle = nullptr;

    static void ActivateJumpscare(std::string_view enemy);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Activate(std::string_view enemy);
    // The presenter of the night scene being shown.
    struct Shown {
        PlatypusVisualizationController* presenter = nullptr;
    };
};

inline constexpr std::string_view kUnknownEnemyWarning = "Unknown enemy: ";
