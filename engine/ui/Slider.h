#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider; its fill
// and handle follow the value.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UIRect;

class Slider final : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  // The fill stretches from the start of its parent to the value; the handle sits at the value.
  Ref<UIRect> fillRect;
  Ref<UIRect> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); fires onValueChanged when it changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool on);

  bool acceptsDrag() const override { return isInteractable(); }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onWake() override;

 private:
  float constrained(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void followPointer(Vec2 screenPoint);

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
};

}  // namespace engine
