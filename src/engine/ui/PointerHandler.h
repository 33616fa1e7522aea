#pragma once
// PointerHandler: raw pointer events of a control, for hold buttons (a button that works while held).
//
//   auto& h = windButton.AddComponent<engine::PointerHandler>();
//   h.BindDown([box](const engine::PointerEventData& d) { box->OnDown(&d); });
//   h.BindUp([box](const engine::PointerEventData& d) { box->OnUp(&d); });
//
// onPointerDown: the press began on this object. onPointerUp: that press ended, wherever the
// pointer is then. onPointerClick: it ended on this object too. A press dropped because the object
// went inactive raises nothing.
#include <functional>

#include "engine/ui/Selectable.h"

namespace engine {

class PointerHandler : public PointerReceiver {
  public:
    using Handler = std::function<void(const PointerEventData&)>;
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerClick;

    void BindDown(Handler h) { Keep(onPointerDown.Subscribe(std::move(h))); }
    void BindUp(Handler h) { Keep(onPointerUp.Subscribe(std::move(h))); }
    void BindClick(Handler h) { Keep(onPointerClick.Subscribe(std::move(h))); }

    void PointerDown(const PointerEventData& d) override { onPointerDown.Raise(d); }
    void PointerUp(const PointerEventData& d) override { onPointerUp.Raise(d); }
    void PointerClick(const PointerEventData& d) override { onPointerClick.Raise(d); }
};

}  // namespace engine
