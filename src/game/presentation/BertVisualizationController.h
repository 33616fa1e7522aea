#pragma once
// Bert on the cameras and at both office doors. Leaving either door hides both figures; his attack
// hides them too and shows his jumpscare, or the shared presenter's when he is a ghost.
#include "game/presentation/PositionVisualization.h"

class BertVisualizationController : public PositionVisualization {
  public:
    engine::GameObject* LeftOfficeBert = nullptr;
    engine::GameObject* RightOfficeBert = nullptr;

    void Attack();

  protected:
    void Start() override;
    std::vector<Door> Doors() const override {
        return {{"OfficeLeft", LeftOfficeBert}, {"OfficeRight", RightOfficeBert}};
    }
};
