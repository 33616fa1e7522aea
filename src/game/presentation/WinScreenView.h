#pragma once
// The win screen's little scene: the clock on the wall still says 5:59 AM, its digits roll over to
// 6:00 AM, and first light comes up behind the building. It plays each time the screen is shown, in game
// time, and is over well inside the two seconds the screen stands before the night moves on.
//
//   auto& view = win.AddComponent<WinScreenView>();
//   view.rolls = {{&five, &six}, {&fiveTens, &zeroTens}, {&nine, &zero}};
//   view.Light = &light;  view.Sky = &sky;
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class WinScreenView : public engine::Component {
  public:
    struct Roll {
        engine::GameObject* from = nullptr;  // the digit of 5:59 that goes up and out
        engine::GameObject* to = nullptr;    // the digit of 6:00 that comes up in its place
    };
    std::vector<Roll> rolls;
    engine::Image* Light = nullptr;      // the dawn, faded in over the sky
    engine::Image* Sky = nullptr;        // the night sky, brightening
    std::vector<engine::Image*> digits;  // every part of the clock, lit up with the room

    static constexpr float kRollAt = 0.45f, kRollSeconds = 0.35f;  // when 5:59 turns to 6:00
    static constexpr float kLightSeconds = 1.5f;                   // the dawn, from the roll on
    static constexpr float kRollDistance = 70;                     // how far a digit travels

    // 0 before the roll, 1 after it; eased in between.
    static float RollAt(float time);
    // 0 at the roll, 1 once the light is up.
    static float LightAt(float time);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Show();
    float time_ = 0;
    std::vector<float> homes_;  // the digits' resting heights, learnt on the first showing
};
