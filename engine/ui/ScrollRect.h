#pragma once
// A view that scrolls its content by dragging; the content is kept covering the viewport.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UIRect.h"

namespace engine {


class ScrollRect final : public Behaviour, public PointerTarget {
 public:
  Ref<UIRect> content;
  // The visible area; the scroll rect's own object when left unset.
  Ref<UIRect> viewport;
  bool horizontal = true;
  bool vertical = true;

  // Moves the content by a screen-pixel offset, then keeps it within bounds.
  void scrollBy(Vec2 screenDelta);
  // Where the view lies along content larger than it: 0 at the left (bottom), 1 at the right (top).
  float horizontalNormalizedPosition() const { return normalizedPosition(0); }
  float verticalNormalizedPosition() const { return normalizedPosition(1); }
  void setHorizontalNormalizedPosition(float n) { setNormalizedPosition(0, n); }
  void setVerticalNormalizedPosition(float n) { setNormalizedPosition(1, n); }

  bool acceptsDrag() const override { return isActiveAndEnabled(); }
  void onDrag(const PointerEvent& e) override { scrollBy(e.delta); }

 private:
  void clampContent();
  float normalizedPosition(int axis) const;
  void setNormalizedPosition(int axis, float n);
  // Moves the content by a canvas-unit offset along the axes that scroll.
  void shiftContent(Vec2 canvasShift);
  struct Extents {
    Rect view, content;
  };
  bool extents(Extents& out) const;
};

}  // namespace engine
