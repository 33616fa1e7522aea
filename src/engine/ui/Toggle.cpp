/*
 * Keeps a toggle's state, its graphic and its group in step. Changes from code and clicks pass
 * through Toggle::Set, which updates the toggle, has the group turn the other members off, and
 * only then raises the toggle's own event. Toggle and group point at each other without owning, so
 * whichever goes first unhooks itself from the other.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace engine {

// ---- ToggleGroup ----

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
    // SetIsOn runs handlers that may change the membership, so the loop walks a copy and looks
    // each pointer up in the current list before using it.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members)
        if (std::find(toggles_.begin(), toggles_.end(), t) != toggles_.end()) t->SetIsOn(false);
}

void ToggleGroup::Add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Remove(Toggle& t) {
    std::erase(toggles_, &t);
}

void ToggleGroup::TurnOthersOff(Toggle& on, bool notify) {
    // A handler may turn toggles on or leave the group meanwhile: go by a copy, check membership.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        if (t == &on || !t->isOn()) continue;
        if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) continue;
        t->Set(false, notify);
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_) {
        t->joined_ = nullptr;
        if (t->group == this) t->group = nullptr;
    }
    toggles_.clear();
}

// Repeating OnDestroy does no harm: the first run empties the list.
ToggleGroup::~ToggleGroup() {
    OnDestroy();
}

// ---- Toggle ----

Toggle::~Toggle() {
    if (joined_) joined_->Remove(*this);
}

void Toggle::Awake() {
    SetGroup(group);
    ShowGraphic();
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Both are compared because a toggle wired through the group field has group set while joined_
    // is still null.
    if (joined_ == g && group == g) return;
    if (joined_) joined_->Remove(*this);
    group = g;
    joined_ = g;
    if (!g) return;
    g->Add(*this);
    // A toggle that joins while on wins over the members already on, and those raise their change.
    if (isOn_) g->TurnOthersOff(*this, true);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (!joined_ && group) SetGroup(group);  // wired but not yet awoken
    // Besides suppressing repeated events, this ends the recursion when handlers set toggles back
    // and forth to the same state.
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    if (on && joined_) joined_->TurnOthersOff(*this, notify);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::PointerClick(const PointerEventData&) {
    if (!interactable || !isActiveAndEnabled()) return;
    if (isOn_ && joined_ && !joined_->allowSwitchOff) return;
    SetIsOn(!isOn_);
    anyClicked.Raise();
}

}  // namespace engine
