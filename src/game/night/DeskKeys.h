#pragma once
// The desktop keys of the night: Escape pauses and resumes, Space opens and closes the cameras, C
// hides, G calls Garry back, 1 to 9 pick cameras in map order. A key acts only while a tap would reach
// its control, so nothing answers under a jumpscare, an end screen or the pause menu. The player may
// choose other keys for pausing, the cameras, hiding and calling on the settings screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}
class PauseController;

class DeskKeys : public engine::Component {
  public:
    PauseController* pause = nullptr;
    engine::GameObject* cameraPanel = nullptr;
    engine::Button* cameraToggle = nullptr;
    engine::Button* closetButton = nullptr;
    engine::Button* callButton = nullptr;
    std::vector<std::string> cameras;  // in map order; the map's buttons are named so

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::string pauseKey_ = "Escape", camerasKey_ = "Space", hideKey_ = "C", callKey_ = "G";
    engine::Subscription keys_;  // wakes it when a key goes down
};
