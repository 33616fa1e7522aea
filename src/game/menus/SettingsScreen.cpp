/*
 * Loads the stored values into the controls, then binds each so that a change goes straight to
 * PlayerSettings. Taking a new key spans several frames: ChooseKey notes the action and silences
 * the navigation, Update waits for a key, stores it and then lets the navigation listen again. A
 * non-empty choosing_ means a key is awaited. The labels read it too, so they need a refresh
 * whenever it changes.
 */
#include "game/menus/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MenuNavigation.h"

namespace {
// The order must match volumeSliders, since Start pairs the two by index.
constexpr std::array<PlayerSettings::Volume, 4> kVolumes{
    PlayerSettings::Volume::Master, PlayerSettings::Volume::Music, PlayerSettings::Volume::Effects,
    PlayerSettings::Volume::Voices};

// A key's name as the player reads it: letters and digits as they are, the others from the "Keys" table.
std::string KeyLabel(const std::string& key) {
    if (key.size() == 1) return key;
    return engine::Localization::GetString("Keys", key);
}
}  // namespace

void SettingsScreen::Awake() {
    if (BackButton) BackButton->Bind([this] { Back(); });
    if (navigation)
        navigation->onBack = [this] {
            // Escape also cancels a key choice, and that press must not leave the screen as well.
            if (choosing_.empty()) Back();
        };
}

void SettingsScreen::Start() {
    for (std::size_t i = 0; i < volumeSliders.size(); ++i) {
        auto* slider = volumeSliders[i];
        if (!slider) continue;
        const auto volume = kVolumes[i];
        // Set without notifying, so showing the stored value is not taken for a change by the
        // player.
        slider->SetValueWithoutNotify(PlayerSettings::GetVolume(volume));
        slider->Bind([volume](float v) { PlayerSettings::SetVolume(volume, v); });
    }
    for (auto& [key, toggle] : flagToggles) {
        if (!toggle) continue;
        toggle->SetIsOnWithoutNotify(PlayerSettings::Flag(key));
        toggle->Bind([key = key](bool on) { PlayerSettings::SetFlag(key, on); });
    }
    const int size = PlayerSettings::SubtitleSize();
    for (std::size_t i = 0; i < subtitleSizeToggles.size(); ++i) {
        auto* toggle = subtitleSizeToggles[i];
        if (!toggle) continue;
        toggle->SetIsOnWithoutNotify(int(i) == size);
        // Only the toggle switched on stores its index: going from size 0 to 1, the "off" of
        // toggle 0 is ignored and toggle 1 stores 1.
        toggle->Bind([i](bool on) {
            if (on) PlayerSettings::SetSubtitleSize(int(i));
        });
    }
    for (auto& [action, button] : keyButtons) {
        if (!button) continue;
        button->Bind([this, action = action] { ChooseKey(action); });
        if (auto* label = button->gameObject().Child("Label"))
            if (auto* localized = label->GetComponent<engine::LocalizedText>())
                localized->SetSource([this, action = action] {
                    if (action == choosing_) return engine::Localization::GetString("Menu", "press_a_key");
                    return KeyLabel(PlayerSettings::KeyFor(action));
                });
    }
}

void SettingsScreen::Back() {
    engine::SceneManager::LoadScene("MainMenu");
}

void SettingsScreen::ChooseKey(const std::string& action) {
    choosing_ = action;
    skipFrame_ = true;  // the press that chose the button may itself be a key: not the one to take
    if (navigation) navigation->listening = false;
    ShowKeys();
}

void SettingsScreen::ShowKeys() {
    for (auto& [action, button] : keyButtons)
        if (auto* label = button ? button->gameObject().Child("Label") : nullptr)
            if (auto* localized = label->GetComponent<engine::LocalizedText>()) localized->Refresh();
}

void SettingsScreen::Update() {
    // Counted down before the key scan, so a key taken in one frame leaves the navigation silent
    // until the next Update, when that key no longer reads as just pressed.
    if (settle_ > 0 && --settle_ == 0 && navigation) navigation->listening = true;
    if (choosing_.empty()) return;
    if (skipFrame_) {
        skipFrame_ = false;
        return;
    }
    for (const std::string& key : PlayerSettings::KeyNames()) {
        if (!engine::Input::GetKeyDown(key)) continue;
        // Escape skips the store but still runs the steps below, which end the choice with the old
        // key kept.
        if (key != "Escape") PlayerSettings::SetKeyFor(choosing_, key);
        // Cleared after SetKeyFor, which needs the action, and before ShowKeys, or the label would
        // go on showing the prompt.
        choosing_.clear();
        ShowKeys();
        settle_ = 1;  // the key that was just taken must not also move or press in the menu
        return;
    }
}
