/*
 * Keeps a number inside a range and converts between it, a fraction from 0 to 1 and a point on the
 * screen. A press or drag becomes a fraction in followPointer, then a value in setNormalizedValue,
 * and ends in set(), which stores it, moves the fill and handle and fires the event. The range
 * setters send the current value through the same path, so they can fire the event too.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIRect.h"

namespace engine {

float Slider::constrained(float v) const {
  // The limits may be given in reverse, but std::clamp needs them in order: with min 10 and max 0,
  // a value of 12 becomes 10.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
  if (!isFinite(v)) {
    Log::warning("Slider: ignoring a value that is not a number on " + gameObject().name);
    return;
  }
  v = constrained(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs even when the value stays the same, because a new range moves the handle: 5 sits at 0.5
  // of 0..10 but at 0.25 of 0..20. The event comes last, so listeners find the value and anchors
  // settled.
  updateVisuals();
  if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
  const float range = max_ - min_;
  // An empty range has no fraction, and dividing by it would give NaN or infinity.
  if (std::abs(range) < 1e-12f) return 0.0f;
  return clamp01((value_ - min_) / range);
}

void Slider::setNormalizedValue(float n) {
  if (!isFinite(n)) return;
  setValue(min_ + (max_ - min_) * clamp01(n));
}

void Slider::setMinValue(float v) {
  if (!isFinite(v)) return;
  min_ = v;
  setValue(value_);
}
void Slider::setMaxValue(float v) {
  if (!isFinite(v)) return;
  max_ = v;
  setValue(value_);
}
void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  setValue(value_);
}

void Slider::onWake() {
  Selectable::onWake();
  updateVisuals();
}

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (UIRect* fill = fillRect.get()) {
    fill->anchorMin = Vec2(0.0f);
    fill->anchorMax = Vec2(1.0f);
    // A reversed fill keeps its far edge and moves the near one: at n = 0.25 it covers 0.75 to 1
    // of its parent.
    if (reversed) fill->anchorMin[axis] = 1.0f - n;
    else fill->anchorMax[axis] = n;
  }
  if (UIRect* handle = handleRect.get()) {
    handle->anchorMin = Vec2(0.0f);
    handle->anchorMax = Vec2(1.0f);
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - n : n;
  }
}

void Slider::followPointer(Vec2 screenPoint) {
  // The handle's (or fill's) parent is the track the value runs along.
  const UIRect* track = nullptr;
  for (const Ref<UIRect>& r : {handleRect, fillRect})
    if (r && r->transform().parent()) {
      track = r->transform().parent()->gameObject().getComponent<UIRect>();
      if (track) break;
    }
  if (!track) track = gameObject().getComponent<UIRect>();
  if (!track) return;
  const Rect area = track->screenRect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float length = horizontal ? area.width() : area.height();
  if (!(length > 0.0f)) return;
  // Screen y grows downwards, so bottom-to-top runs from max.y.
  float n = horizontal ? (screenPoint.x - area.min.x) / length : (area.max.y - screenPoint.y) / length;
  // On a track from y 100 to 300, a press at y 250 gives (300 - 250) / 200 = 0.25 for
  // bottom-to-top, and 0.75 here for top-to-bottom.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  followPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) { followPointer(e.position); }

}  // namespace engine
