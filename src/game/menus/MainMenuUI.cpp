/*
 * Ties the gear's click to a toggle that flips one open flag and starts a matching pair of tweens,
 * one on the gear and one on the panel. The flag changes when a move starts, not when it ends, so
 * a click in mid-slide sends the drawer back. Either transform may be null, and its half of the
 * move is then skipped.
 */
#include "game/menus/MainMenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

MainMenuUI::SettingsUI::SettingsUI(engine::RectTransform* settingsButton,
                                   engine::RectTransform* settingsPanel)
    : _settingsButton(settingsButton), _settingsPanel(settingsPanel) {}

void MainMenuUI::SettingsUI::TogleMenu() {
    if (_isOpen)
        CloseMenu();
    else
        OpenMenu();
}

void MainMenuUI::SettingsUI::StopMoving() {
    if (_settingsButton) engine::Tween::KillAll(_settingsButton->gameObject());
    if (_settingsPanel) engine::Tween::KillAll(_settingsPanel->gameObject());
}

void MainMenuUI::SettingsUI::OpenMenu() {
    StopMoving();
    if (_settingsButton)
        engine::Tween::Rotate(_settingsButton->gameObject(), kOpenAngle, kSeconds, engine::Ease::InOutBounce);
    if (_settingsPanel) engine::Tween::AnchorPosX(*_settingsPanel, kOpenX, kSeconds, engine::Ease::OutBounce);
    _isOpen = true;
}

void MainMenuUI::SettingsUI::CloseMenu() {
    StopMoving();
    if (_settingsButton) engine::Tween::Rotate(_settingsButton->gameObject(), 0, kSeconds);
    if (_settingsPanel) engine::Tween::AnchorPosX(*_settingsPanel, kClosedX, kSeconds);
    _isOpen = false;
}

void MainMenuUI::Awake() {
    // The drawer copies both pointers here, so they must be set before Awake runs; a later change
    // to the fields does not reach it.
    settingsUI = std::make_unique<SettingsUI>(SettingsButton, SettingsPanel);
    if (auto* gear = SettingsButton ? SettingsButton->GetComponent<engine::Button>() : nullptr)
        gear->Bind([this] { OnSettingsButtonClick(); });
}

void MainMenuUI::OnSettingsButtonClick() {
    if (settingsUI) settingsUI->TogleMenu();
}
