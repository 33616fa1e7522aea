#pragma once
// Ronald on the cameras and at both office doors, where the alarm brings him. A ghost Ronald leaves
// a trace at both doors for the whole night (GhostLeft, GhostRight). His attack hides his door
// figures and shows his jumpscare, or the shared presenter's when he is a ghost.
#include "game/presentation/PositionVisualization.h"

class RonaldVisualizationController : public PositionVisualization {
  public:
    engine::GameObject* LeftOffice = nullptr;
    engine::GameObject* RightOffice = nullptr;
    engine::GameObject* GhostLeft = nullptr;
    engine::GameObject* GhostRight = nullptr;

    void OnAttack();

  protected:
    void Start() override;
    std::vector<Door> Doors() const override {
        return {{"OfficeLeft", LeftOffice}, {"OfficeRight", RightOffice}};
    }

  private:
    void ShowGhosts(bool shown);
};
