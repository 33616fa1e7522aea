#pragma once
// Slider: a value between minValue and maxValue, set by code or by pressing and dragging along the
// slider's rect.
//
//   auto& s = obj.AddComponent<engine::Slider>();
//   s.minValue = 0; s.maxValue = 25; s.wholeNumbers = true;    // the range first, then the value
//   s.fillRect = &fill; s.handleRect = &knob;                  // laid out by the value, optional
//   s.Bind([this](float v) { UpdateDifficulty(v); });
//   s.SetValue(23.4f);                                         // 23; onValueChanged(23)
//
// Every value is clamped to the range and, with wholeNumbers, rounded to the nearest whole number
// (halves away from zero). onValueChanged is raised on every real change, also from inside one of its
// own handlers (a handler may put the value back). The fill rect's anchorMax (or anchorMin for the
// reversed directions) and the handle's anchors follow the normalized value along the direction.
#include <functional>

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Event<float> onValueChanged;

    // Read through the current range, so a range changed later still holds.
    float value() const { return Constrain(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // The value the range and rounding turn v into.
    float Constrain(float v) const;
    void Bind(std::function<void(float)> handler) { Keep(onValueChanged.Subscribe(std::move(handler))); }

    void PointerDown(const PointerEventData& d) override;
    void PointerDrag(const PointerEventData& d) override;

  protected:
    void Awake() override { UpdateVisuals(); }

  private:
    void Set(float v, bool notify);
    void FollowPointer(Vec2 canvasPoint);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
