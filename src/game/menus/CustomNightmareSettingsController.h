#pragma once
// The Custom Nightmare's screen; the choices it stores are CustomNightmareRoster's.
//
// On its screen ("CustomNightmareSettings") an instance shows the hard-mode hint while the hard mode
// is locked and keeps Muskduck's toggle: read when the screen starts, stored when it goes away
// (either button, or the window closing).
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Toggle;
}  // namespace engine
class MenuNavigation;

class CustomNightmareSettingsController : public engine::Component {
  public:
    engine::GameObject* HardModeHint = nullptr;
    // Shown instead of the hint once the hard mode is open.
    engine::GameObject* HardModeUnlocked = nullptr;
    engine::Toggle* MuskduckEnabledToggle = nullptr;
    // Bound when it wakes: Start and Back, and Escape goes back too.
    engine::Button* StartButton = nullptr;
    engine::Button* BackButton = nullptr;
    MenuNavigation* navigation = nullptr;

    // Start button: the night scene, as the Custom Nightmare (the menu has set night 9).
    void StartGame();
    void BackToMainMenu();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
