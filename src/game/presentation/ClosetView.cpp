/*
 * Refreshes the closet's cover and label, then sleeps; a change of hiding wakes it, so the next
 * Update runs Show once more.
 */
#include "game/presentation/ClosetView.h"

#include "engine/ui/Text.h"
#include "game/office/Closet.h"

void ClosetView::Awake() {
    hiddenChanged_ = OfficeSignals::HiddenChanged().Subscribe([this] { Wake(); });
}

void ClosetView::Show() {
    const bool hidden = Closet::IsHiden();
    if (Inside && Inside->activeSelf() != hidden) Inside->SetActive(hidden);
    const std::string& text = hidden ? leaveText : hideText;
    if (Label && Label->text() != text) Label->SetText(text);
    Sleep();
}
