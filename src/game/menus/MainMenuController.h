#pragma once
// The main menu's hub: which nights can be started, the newspaper of the chosen night, and the way to
// the other screens.
//
//   controller.OpenNewspaper(3);        // newspaper 3 replaces the open one; CurrentNight = 3
//   controller.OpenCustomNightmare();   // CurrentNight = 9, then the Custom Nightmare's screen
//   controller.Back();                  // Escape: the open paper goes, else the drawer closes
//
// It binds its controls when it wakes: the night buttons, the two nightmares, the information screen,
// the drawer's way to the full settings, and Escape.
//
// A night button opens once the night before it is won; Endless and Custom Nightmare once night 7 is.
// A locked button is dimmed and shows its child objects "Lock" (a padlock) and "Hint" (what opens
// it); an open one hides them. When the menu goes away the analytics queue is flushed.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class MainMenuUI;
class MenuNavigation;

class MainMenuController : public engine::Component {
  public:
    engine::GameObject* NewspaperParrent = nullptr;
    std::vector<engine::Button*> buttons;  // element i starts night i + 1
    engine::Button* EndlessNightmareButton = nullptr;
    engine::Button* CustomNightmareButton = nullptr;
    engine::Button* InformationButton = nullptr;
    engine::Button* MoreSettingsButton = nullptr;  // in the drawer: OpenSettings
    // Focuses Play on the paper offered after a loss; its Escape is Back.
    MenuNavigation* navigation = nullptr;
    MainMenuUI* ui = nullptr;  // the drawer, which Back closes

    void OpenNewspaper(int n);
    void OpenInformation();
    void OpenCustomNightmare();
    // The full settings screen (volumes, display, accessibility).
    void OpenSettings();
    void Back();

    // The newspaper shown in the holder, or null.
    engine::GameObject* openNewspaper() const;

    static constexpr const char* kNewspaperPath = "Prefabs/Newspaper/";

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static void ShowLocked(engine::Button* button, bool open);
    // After a loss: the lost night's paper, open, its Play focused.
    void OfferRetry();
};
