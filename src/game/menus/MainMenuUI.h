#pragma once
// The main menu's settings drawer: the gear button turns and the panel slides in from the left.
//
//   ui.OnSettingsButtonClick();          // opens, or closes, or reverses a slide under way
//   ui.settingsUI->isOpen();
//
// The panel rests closed at anchored x -930 and slides to -345 when open; the gear turns to -180
// degrees and back. Each move takes one second and starts from wherever the last one left off (the
// running tweens are ended first, so a press mid-way never leaves two tweens fighting). The drawer's
// language buttons change the language later; the first start asks for it with a chooser of its own.
// The gear's button, if it has one, is bound when the drawer wakes.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class MainMenuUI : public engine::Component {
  public:
    class SettingsUI {
      public:
        static constexpr float kOpenX = -345;
        static constexpr float kClosedX = -930;
        static constexpr float kOpenAngle = -180;
        static constexpr float kSeconds = 1;

        SettingsUI(engine::RectTransform* settingsButton, engine::RectTransform* settingsPanel);
        void TogleMenu();
        void OpenMenu();
        void CloseMenu();
        bool isOpen() const { return _isOpen; }

      private:
        void StopMoving();
        bool _isOpen = false;
        engine::RectTransform* _settingsButton;
        engine::RectTransform* _settingsPanel;
    };

    engine::RectTransform* SettingsButton = nullptr;  // the gear
    engine::RectTransform* SettingsPanel = nullptr;
    std::unique_ptr<SettingsUI> settingsUI;

    void OnSettingsButtonClick();

  protected:
    void Awake() override;
};
