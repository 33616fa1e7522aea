#pragma once
// The settings screen: volumes, display, subtitles and captions, the keys. Every control shows the
// stored value when the screen opens and stores (and applies) a change at once.
//
// A key button waits for the next key after its press: that key becomes the action's (Escape
// cancels); an action that had the key takes the old one.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/profile/PlayerSettings.h"

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace engine
class MenuNavigation;

class SettingsScreen : public engine::Component {
  public:
    // Master, music, effects, voices.
    std::array<engine::Slider*, 4> volumeSliders{};
    std::vector<std::pair<std::string, engine::Toggle*>> flagToggles;  // settings key, its toggle
    std::array<engine::Toggle*, PlayerSettings::kSubtitleSizes> subtitleSizeToggles{};
    std::vector<std::pair<std::string, engine::Button*>> keyButtons;  // action, its button
    engine::Button* BackButton = nullptr;
    MenuNavigation* navigation = nullptr;  // Escape goes back, unless a key button waits for a key

    void Back();
    void ChooseKey(const std::string& action);
    const std::string& choosingKeyFor() const { return choosing_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowKeys();
    std::string choosing_;
    bool skipFrame_ = false;
    int settle_ = 0;  // frames until the navigation listens again after a key was taken
};
