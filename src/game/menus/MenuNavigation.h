#pragma once
// Keyboard and game-pad control of a menu screen: the arrow keys (a pad's d-pad) move a focus frame
// to the nearest control in that direction (engine::ui::NextInDirection: the row or column ahead
// first), Return (the pad's A) presses it, Left and Right move a focused slider, and Escape (the
// pad's B) goes back. The first arrow press focuses the control pressed last, if it can still be
// pressed, else the one nearest the top left. The frame hides again when the pointer is used.
//
//   auto& nav = scene.Create("Navigation").AddComponent<MenuNavigation>();   // created last: on top
//   nav.onBack = [] { SceneManager::LoadScene("MainMenu"); };
//
// Only controls that a tap could reach count: active, interactable and not covered by another. When
// the focused control goes (a paper closes, a drawer slides away) or is covered (a paper opens over
// it), the focus goes back to the control pressed most recently that can be reached again: the night
// button that opened the paper, the gear that opened the drawer.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class MenuNavigation : public engine::Component {
  public:
    std::function<void()> onBack;
    // While false the keys do nothing here (a screen that waits for a key of its own).
    bool listening = true;

    engine::Selectable* focused() const { return focused_; }
    // Puts the focus frame on a control, as if the arrows had reached it: Return presses it. A control
    // still on its way in (a paper sliding up) keeps the focus, and the frame shows once it is there.
    void Focus(engine::Selectable* control);

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Valid until the next call.
    const std::vector<engine::Selectable*>& Controls() const;
    bool Usable(const engine::Selectable* control) const;
    bool Usable(const engine::Selectable* control, const std::vector<engine::Selectable*>& all) const;
    void Remember(engine::Selectable* pressed);
    void Lose();
    void KeepFocus();
    void Move(float dx, float dy);
    void Press();
    void PlaceFrame();
    engine::Selectable* focused_ = nullptr;
    bool arriving_ = false;  // focused by the screen, not usable yet
    engine::GameObject* frame_ = nullptr;
    // Controls pressed, the latest last: where the focus returns when its control goes.
    std::vector<engine::Selectable*> pressed_;
    mutable std::vector<engine::Selectable*> controls_;
    bool returning_ = false;    // the focus went with its control and waits to come back
    bool frameWanted_ = false;  // the frame was shown when it did
};
