#pragma once
// Button: raises onClick when a press begins and ends on it while it is interactable.
//
//   auto& b = obj.AddComponent<engine::Button>();
//   b.Bind([this] { OpenCamera("1-A"); });     // kept by the button, gone with it
//   sub_ = b.onClick.Subscribe([] { ... });    // or keep the subscription yourself
//
// A button that is not interactable still takes the press (nothing under it is pressed) but
// does not click.
#include <functional>

#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    Event<> onClick;

    void Bind(std::function<void()> handler) { Keep(onClick.Subscribe(std::move(handler))); }
    // What a click does, also for calls from code.
    void Click();

    void PointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
