#include "game/menus/CustomNightmareSettingsController.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Toggle.h"
#include "game/night/Parameters.h"

namespace {
constexpr const char* kMuskduckEnabled = "CustomNightmare_Muskduck_Enabled";
constexpr const char* kHardModeComplete = "CustomNightmare_IsHardModeComplete";

bool IsOne(const std::string& key) {
    return engine::Settings::GetFlag(key, false);
}

void StoreFlag(const char* key, bool on) {
    engine::Settings::SetInt(key, on ? 1 : 0);
    engine::Settings::Save();
}
}  // namespace

std::string CustomNightmareSettingsController::EnabledKey(std::string_view enemy) {
    return "CustomNightmare_" + std::string(enemy) + "_Enabled";
}
std::string CustomNightmareSettingsController::GhostKey(std::string_view enemy) {
    return "CustomNightmare_" + std::string(enemy) + "_Ghost";
}
std::string CustomNightmareSettingsController::DifficultyKey(std::string_view enemy) {
    return "CustomNightmare_" + std::string(enemy) + "_Difficulty";
}

bool CustomNightmareSettingsController::IsEnabled(std::string_view enemy) {
    return IsOne(EnabledKey(enemy));
}
bool CustomNightmareSettingsController::IsGhost(std::string_view enemy) {
    return IsOne(GhostKey(enemy));
}

int CustomNightmareSettingsController::DifficultyOf(std::string_view enemy) {
    return RoundDifficulty(engine::Settings::GetFloat(DifficultyKey(enemy), 0.0f));
}

int CustomNightmareSettingsController::RoundDifficulty(float stored) {
    // The store is a file the player can edit: a value no int can hold must not reach the conversion.
    if (!std::isfinite(stored)) return 0;
    const float rounded = std::nearbyint(stored);  // the default rounding sends halves to even
    if (rounded >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

bool CustomNightmareSettingsController::IsMuskduckEnabled() {
    return IsOne(kMuskduckEnabled);
}
void CustomNightmareSettingsController::SetIsMuskduckEnabled(bool enabled) {
    StoreFlag(kMuskduckEnabled, enabled);
}

bool CustomNightmareSettingsController::IsHardModeComplete() {
    return IsOne(kHardModeComplete);
}
void CustomNightmareSettingsController::SetIsHardModeComplete(bool complete) {
    StoreFlag(kHardModeComplete, complete);
}

void CustomNightmareSettingsController::CheckHardMode() {
    const bool all = BertDifficulty() == HardModeLimit && IsBertEnabled() &&      //
                     RonaldDifficulty() == HardModeLimit && IsRonaldEnabled() &&  //
                     PollyDifficulty() == HardModeLimit && IsPollyEnabled() &&    //
                     GarryDifficulty() == HardModeLimit && IsGarryEnabled() &&    //
                     Parameters::SelectedDifficulty == Difficulty::ExtraHard;
    if (all) SetIsHardModeComplete(true);
}

void CustomNightmareSettingsController::Start() {
    if (HardModeHint) HardModeHint->SetActive(!IsHardModeComplete());
    if (HardModeUnlocked) HardModeUnlocked->SetActive(IsHardModeComplete());
    if (MuskduckEnabledToggle) MuskduckEnabledToggle->SetIsOn(IsMuskduckEnabled());
}

void CustomNightmareSettingsController::OnDestroy() {
    if (MuskduckEnabledToggle) SetIsMuskduckEnabled(MuskduckEnabledToggle->isOn());
}

void CustomNightmareSettingsController::StartGame() { engine::SceneManager::LoadScene("Game"); }

void CustomNightmareSettingsController::BackToMainMenu() { engine::SceneManager::LoadScene("MainMenu"); }
