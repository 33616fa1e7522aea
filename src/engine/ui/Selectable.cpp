#include "engine/ui/Selectable.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputRouting.h"

namespace engine {

// The destructor covers every way a receiver goes away, so the routing never keeps a freed object.
PointerReceiver::~PointerReceiver() {
    ui::detail::DropPressOn(&gameObject());
}

void PointerReceiver::OnDisable() {
    ui::detail::DropPressOn(&gameObject());
}

SelectionState Selectable::state() const {
    if (!interactable) return SelectionState::Disabled;
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (state()) {
        case SelectionState::Disabled:
            return disabledColor;
        case SelectionState::Pressed:
            return pressedColor;
        default:
            return normalColor;
    }
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Raise();
    anyClicked.Raise();
}

}  // namespace engine
