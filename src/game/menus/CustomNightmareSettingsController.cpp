/*
 * Wires the screen's two exits and shows what the roster knows about the hard mode and Muskduck.
 * Neither exit stores anything itself: the toggle is written in OnDestroy, so both ways out share
 * one path.
 */
#include "game/menus/CustomNightmareSettingsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MenuNavigation.h"
#include "game/profile/CustomNightmareRoster.h"

void CustomNightmareSettingsController::Awake() {
    if (StartButton) StartButton->Bind([this] { StartGame(); });
    if (BackButton) BackButton->Bind([this] { BackToMainMenu(); });
    if (navigation) navigation->onBack = [this] { BackToMainMenu(); };
}

void CustomNightmareSettingsController::Start() {
    // The two objects get opposite answers to one question, so the hint and its replacement do not
    // show together.
    if (HardModeHint) HardModeHint->SetActive(!CustomNightmareRoster::IsHardModeComplete());
    if (HardModeUnlocked) HardModeUnlocked->SetActive(CustomNightmareRoster::IsHardModeComplete());
    if (MuskduckEnabledToggle) MuskduckEnabledToggle->SetIsOn(CustomNightmareRoster::IsMuskduckEnabled());
}

void CustomNightmareSettingsController::OnDestroy() {
    // Without a toggle nothing is written, and the stored choice stays.
    if (MuskduckEnabledToggle) CustomNightmareRoster::SetIsMuskduckEnabled(MuskduckEnabledToggle->isOn());
}

void CustomNightmareSettingsController::StartGame() {
    engine::SceneManager::LoadScene("Game");
}

void CustomNightmareSettingsController::BackToMainMenu() {
    engine::SceneManager::LoadScene("MainMenu");
}
