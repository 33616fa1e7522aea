#pragma once
// The base of everything the pointer talks to, and of the controls with a visual state.
//
// PointerReceiver: a component that takes pointer presses routed to its object (Button, Toggle,
// Slider, PointerHandler). The press goes to the nearest object, from the topmost hit upwards, that
// carries a live receiver, so a label or icon inside a button presses the button.
// Selectable: a receiver with `interactable` and a visual state, normal / pressed / disabled, with
// one tint per state that the renderer multiplies into the Image of the same object.
//
//   auto& b = obj.AddComponent<engine::Button>();
//   b.interactable = false;                  // swallows presses, shows disabledColor
//   b.state();                               // SelectionState::Disabled
//
// The handlers run inside the input stage of the frame (before Update) and may do anything a game
// handler may do: load a scene, destroy or deactivate objects (this one included).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

struct PointerEventData {
    Vec2 position;                       // canvas units
    Vec2 pressPosition;                  // where the press began
    GameObject* pointerPress = nullptr;  // the object that took the press (null on a call from code)
};

class PointerReceiver : public Component {
  public:
    ~PointerReceiver() override;

    // Keeps a subscription alive as long as this control (bindings made by a scene builder).
    void Keep(Subscription subscription) { bindings_.push_back(std::move(subscription)); }

    // Called by the input routing; the defaults do nothing.
    virtual void PointerDown(const PointerEventData&) {}
    virtual void PointerUp(const PointerEventData&) {}
    virtual void PointerClick(const PointerEventData&) {}
    virtual void PointerDrag(const PointerEventData&) {}

  protected:
    // A receiver that goes inactive drops a press in progress on its object: no up, no click follows.
    void OnDisable() override;

  private:
    std::vector<Subscription> bindings_;
};

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public PointerReceiver {
  public:
    // Raised after a button's click or a toggle's flip has done its work, from a press or from code:
    // one place to hear every control of a scene.
    static inline Event<> anyClicked;

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};

    SelectionState state() const;
    Color CurrentTint() const;
    bool pressed() const { return pressed_; }

    void PointerDown(const PointerEventData&) override { pressed_ = true; }
    void PointerUp(const PointerEventData&) override { pressed_ = false; }

  protected:
    void OnDisable() override {
        pressed_ = false;
        PointerReceiver::OnDisable();
    }

  private:
    bool pressed_ = false;
};

}  // namespace engine
