#pragma once
// Widgets that take presses and drags from the UI system.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
  Vec2 position{0.0f};  // screen pixels, origin top-left
  Vec2 delta{0.0f};     // movement since the last event, screen pixels
  Vec2 pressPosition{0.0f};
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // Answers false when the widget lets the press through to nothing (a disabled button).
  virtual bool acceptsPress() const { return true; }
  // Widgets that move with a drag (sliders, scroll views) take it over from a press below them.
  virtual bool acceptsDrag() const { return false; }

  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  // The press ended without a click because something else took the drag.
  virtual void onPointerCancel() {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace engine
