#pragma once
// One row of the Custom Nightmare screen: an enemy's on/off and ghost toggles and its difficulty
// slider with a label. The controls are the row's children "EnabledToggle", "GhostToggle",
// "DifficultySlider" and "DifficultyText"; any of them may be missing. "LockImage" shows while the
// slider sits at 20 with the hard mode locked, and the slider is held at 20 until it is unlocked.
//
// The row reads the stored keys when the screen starts and writes them when it goes away.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class AnimatronicSettings : public engine::Component {
  public:
    std::string AnimatronicName;  // "Bert", "Ronald", "Polly" or "Garry"; the object's name when empty
    engine::Toggle* EnabledToggle = nullptr;
    engine::Toggle* GhostToggle = nullptr;
    engine::Slider* DifficultySlider = nullptr;
    engine::Text* DifficultyText = nullptr;
    engine::GameObject* LockImage = nullptr;

    bool IsEnabled() const;
    bool IsGhost() const;
    int Difficulty() const;

    void LoadSettings();
    void SaveSettings();

  protected:
    void Awake() override;
    void Start() override { LoadSettings(); }
    void OnDestroy() override { SaveSettings(); }

  private:
    void UpdateDifficulty(float v);
};
