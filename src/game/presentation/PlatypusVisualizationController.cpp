/*
 * Registers the scene's presenter when it wakes so that a static call can reach it, and withdraws
 * it on destruction. An attack swaps the office figure for the jumpscare, then colours the eyes
 * and particles by the attacker's name.
 */
#include "game/presentation/PlatypusVisualizationController.h"

#include "engine/core/Log.h"
#include "engine/sprites/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "game/profile/Parameters.h"

void PlatypusVisualizationController::Awake() {
    instance = this;
    // Night 1 has no one in the office; from night 2 on, both nightmares included, it sits there.
    if (Office) Office->SetActive(Parameters::CurrentNight > 1);
}

void PlatypusVisualizationController::OnDestroy() {
    // A presenter that woke later has already taken the place and must keep it.
    if (instance == this) instance = nullptr;
}

void PlatypusVisualizationController::ActivateJumpscare(std::string_view enemy) {
    if (instance) instance->Activate(enemy);
}

void PlatypusVisualizationController::Activate(std::string_view enemy) {
    // Shown before the name is looked up, so an unknown enemy still gets the jumpscare, with its
    // colours left unchanged.
    if (Jumpscare) Jumpscare->SetActive(true);
    if (Office) Office->SetActive(false);
    const engine::Color* color = enemy == "Bert"     ? &BertColor
                                 : enemy == "Polly"  ? &PollyColor
                                 : enemy == "Garry"  ? &GarryColor
                                 : enemy == "Ronald" ? &RonaldColor
                                                     : nullptr;
    if (!color) {
        engine::Log::Warning("{}{}", kUnknownEnemyWarning, enemy);
        return;
    }
    if (eay1) eay1->color = *color;
    if (eay2) eay2->color = *color;
    if (particle) particle->startColor = *color;
}
