#pragma once
// Toggle: an on/off control. A click flips it; SetIsOn changes it from code. onValueChanged is
// raised with the new value on every real change, whatever caused it.
//
//   auto& t = obj.AddComponent<engine::Toggle>();
//   t.graphic = &checkmarkImage;             // enabled exactly while the toggle is on
//   t.group = &difficultyGroup;              // at most one toggle of the group is on
//   t.Bind([](bool on) { if (on) ...; });
//   t.SetIsOnWithoutNotify(true);            // a start state: raises nothing, here or in the group
//
// ToggleGroup: turning one member on turns the others off (each raises its own change). With
// allowSwitchOff false (the default) a click on the member that is on keeps it on; code may still
// turn it off.
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class Toggle;

class ToggleGroup : public Component {
  public:
    ~ToggleGroup() override;
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

  protected:
    void OnDestroy() override;

  private:
    friend class Toggle;
    void Add(Toggle& t);
    void Remove(Toggle& t);
    void TurnOthersOff(Toggle& on, bool notify);
    std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable {
  public:
    ~Toggle() override;

    Event<bool> onValueChanged;
    Image* graphic = nullptr;
    // Set before the scene wakes (or use SetGroup afterwards).
    ToggleGroup* group = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    void Bind(std::function<void(bool)> handler) { Keep(onValueChanged.Subscribe(std::move(handler))); }

    void PointerClick(const PointerEventData&) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    ToggleGroup* joined_ = nullptr;
};

}  // namespace engine
