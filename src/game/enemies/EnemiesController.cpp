#include "game/enemies/EnemiesController.h"

EnemiesController::EnemiesController(engine::Component& host,
                                     PollyVisualizationController* pollyVisualization)
    : garry_(std::make_unique<::Garry>(host)),
      polly_(std::make_unique<::Polly>(pollyVisualization)),
      ronald_(std::make_unique<::Ronald>(host)),
      bert_(std::make_unique<::Bert>(host)),
      muskduck_(std::make_unique<::Muskduck>(host)) {}

EnemiesController::~EnemiesController() = default;

void EnemiesController::Teardown() {
    garry_->Teardown();
    polly_->Teardown();
    ronald_->Teardown();
}
