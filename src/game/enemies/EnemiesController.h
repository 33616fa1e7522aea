#pragma once
// The enemies of one night, created in a fixed order (Garry, Polly, Ronald, Bert, Muskduck) for
// Parameters::CurrentNight, each standing in its starting room with its routines waiting on host.
//
//   EnemiesController enemies(host, night);   // night: where the walkers' attacks go
//   enemies.Polly();        // handed to the camera monitor
//   enemies.Teardown();     // the models stop listening to the devices (call button, music box, alarm)
#include <memory>

#include "engine/core/Component.h"
#include "game/enemies/Bert.h"
#include "game/enemies/Garry.h"
#include "game/enemies/Muskduck.h"
#include "game/enemies/NightReport.h"
#include "game/enemies/Polly.h"
#include "game/enemies/Ronald.h"

class EnemiesController {
  public:
    EnemiesController(engine::Component& host, NightReport* night);
    ~EnemiesController();
    EnemiesController(const EnemiesController&) = delete;
    EnemiesController& operator=(const EnemiesController&) = delete;

    ::Garry& Garry() const { return *garry_; }
    ::Polly& Polly() const { return *polly_; }
    ::Ronald& Ronald() const { return *ronald_; }
    ::Bert& Bert() const { return *bert_; }
    ::Muskduck& Muskduck() const { return *muskduck_; }

    void Teardown();

  private:
    // Each model keeps its own address for its routines, so they live on the heap.
    std::unique_ptr<::Garry> garry_;
    std::unique_ptr<::Polly> polly_;
    std::unique_ptr<::Ronald> ronald_;
    std::unique_ptr<::Bert> bert_;
    std::unique_ptr<::Muskduck> muskduck_;
};
