#pragma once
// Garry on the cameras and at the right office door. He attacks from the door and stays in it while
// his jumpscare (or, as a ghost, the shared presenter's) is shown.
#include "game/presentation/PositionVisualization.h"

class GarryVisualizationController : public PositionVisualization {
  public:
    engine::GameObject* RightOffice = nullptr;

    void OnAttack();

  protected:
    void Start() override;
    std::vector<Door> Doors() const override { return {{"OfficeRight", RightOffice}}; }
};
