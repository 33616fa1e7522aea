/*
 * Builds the night's enemies and gives the three attackers their report after construction, which
 * is early enough because their routines wait before using it.
 */
#include "game/enemies/EnemiesController.h"

EnemiesController::EnemiesController(engine::Component& host, NightReport* night)
    : garry_(std::make_unique<::Garry>(host)),
      polly_(std::make_unique<::Polly>()),
      ronald_(std::make_unique<::Ronald>(host)),
      bert_(std::make_unique<::Bert>(host)),
      muskduck_(std::make_unique<::Muskduck>(host)) {
    garry_->night = night;
    ronald_->night = night;
    bert_->night = night;
}

EnemiesController::~EnemiesController() = default;

// Bert and Muskduck have empty Teardown methods.
void EnemiesController::Teardown() {
    garry_->Teardown();
    polly_->Teardown();
    ronald_->Teardown();
}
