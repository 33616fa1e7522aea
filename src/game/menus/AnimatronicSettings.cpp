/*
 * Ties one row of enemy controls to the stored Custom Nightmare keys. Waking finds the controls
 * the scene left unset and listens to the slider; starting copies the stored values in, and
 * destruction writes them back. Key names and rounding come from the roster, so this row keeps no
 * rules of its own about either.
 */
#include "game/menus/AnimatronicSettings.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/profile/CustomNightmareRoster.h"

namespace {
using Roster = CustomNightmareRoster;

template <class T>
T* ChildControl(const engine::GameObject& row, const char* name) {
    auto* child = row.Child(name);
    return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

void AnimatronicSettings::Awake() {
    // Each stored key is built from this name, so it has to be settled before Start loads the row.
    // Two rows with the same name would share their keys.
    if (AnimatronicName.empty()) AnimatronicName = gameObject().name;
    if (!EnabledToggle) EnabledToggle = ChildControl<engine::Toggle>(gameObject(), "EnabledToggle");
    if (!GhostToggle) GhostToggle = ChildControl<engine::Toggle>(gameObject(), "GhostToggle");
    if (!DifficultySlider) DifficultySlider = ChildControl<engine::Slider>(gameObject(), "DifficultySlider");
    if (!DifficultyText) DifficultyText = ChildControl<engine::Text>(gameObject(), "DifficultyText");
    if (!LockImage) LockImage = gameObject().Child("LockImage");
    if (DifficultySlider && DifficultyText) {
        DifficultySlider->Bind([this](float v) { UpdateDifficulty(v); });
        // Fills the label and the lock from the slider's present value, without waiting for a
        // first change.
        UpdateDifficulty(DifficultySlider->value());
    }
}

bool AnimatronicSettings::IsEnabled() const {
    return EnabledToggle && EnabledToggle->isOn();
}
bool AnimatronicSettings::IsGhost() const {
    return GhostToggle && GhostToggle->isOn();
}
int AnimatronicSettings::Difficulty() const {
    return DifficultySlider ? Roster::RoundDifficulty(DifficultySlider->value()) : 0;
}

void AnimatronicSettings::LoadSettings() {
    // Read as the night reads them, so the row shows what the night will play.
    if (EnabledToggle) EnabledToggle->SetIsOn(Roster::IsEnabled(AnimatronicName));
    if (GhostToggle) GhostToggle->SetIsOn(Roster::IsGhost(AnimatronicName));
    if (!DifficultySlider) return;
    const std::string key = Roster::DifficultyKey(AnimatronicName);
    float stored = engine::Settings::GetFloat(key, DifficultySlider->minValue);
    // NaN or an infinity has no whole number to round to, so it is replaced before RoundDifficulty
    // sees it.
    if (!std::isfinite(stored)) {
        engine::Log::Warning("'{}' holds no number: {} starts at {}", key, AnimatronicName,
                             DifficultySlider->minValue);
        stored = DifficultySlider->minValue;
    }
    // Whole numbers by the getters' rule, so the row shows exactly what the night will play.
    DifficultySlider->SetValue(float(Roster::RoundDifficulty(stored)));
}

// A missing control writes nothing, so its key keeps the value stored before. The slider's value
// is stored as it stands and rounded when read.
void AnimatronicSettings::SaveSettings() {
    if (EnabledToggle)
        engine::Settings::SetInt(Roster::EnabledKey(AnimatronicName), EnabledToggle->isOn() ? 1 : 0);
    if (GhostToggle) engine::Settings::SetInt(Roster::GhostKey(AnimatronicName), GhostToggle->isOn() ? 1 : 0);
    if (DifficultySlider)
        engine::Settings::SetFloat(Roster::DifficultyKey(AnimatronicName), DifficultySlider->value());
    engine::Settings::Save();
}

// With the hard mode locked, a drag to 23 sets the slider to 20, which calls this again; 20 is not
// above the limit, so that inner call writes "20" and shows the lock. The outer call must then
// return, or it would write 23 over the label.
void AnimatronicSettings::UpdateDifficulty(float v) {
    const bool locked = !Roster::IsHardModeComplete();
    if (v > float(Roster::HardModeLimit) && locked) {
        DifficultySlider->SetValue(float(Roster::HardModeLimit));  // raises the change again, with 20
        return;
    }
    if (DifficultyText) DifficultyText->SetText(std::to_string(Roster::RoundDifficulty(v)));
    if (LockImage) LockImage->SetActive(v >= float(Roster::HardModeLimit) && locked);
}
