#pragma once
// Muskduck on the cameras and at the right office door. He has no ghost form and never attacks.
#include "game/presentation/PositionVisualization.h"

class MuskduckVisualization : public PositionVisualization {
  public:
    engine::GameObject* RightOffice = nullptr;

  protected:
    void Start() override;
    std::vector<Door> Doors() const override { return {{"OfficeRight", RightOffice}}; }
};
