#pragma once
// The camera monitor, as far as the night controller uses it: its object is the camera panel, which
// the controller switches off when the night ends, and it holds the night's Polly model. It shows one
// camera at a time and remembers the last one shown.
//
//   cameras.OpenCamera("2-A");       // a map button; CamerasController::CurrCamera() is now "2-A"
#include <string>
#include <string_view>

#include "engine/core/Component.h"

class Polly;

class CamerasController : public engine::Component {
  public:
    // The camera shown last; "1-A" at the start of every night.
    static std::string_view CurrCamera() { return currCamera_; }

    void OpenCamera(std::string_view camera);

    // Set by the night controller when it creates the enemies.
    Polly* polly = nullptr;

  protected:
    void Awake() override;
    // Opening the panel shows the camera viewed last.
    void OnEnable() override;

  private:
    static inline std::string currCamera_ = "1-A";
};
