#pragma once
// A view that scrolls its content by dragging; the content is kept covering the viewport.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class UIRect;

class ScrollRect final : public Behaviour, public PointerTarget {
 public:
  Ref<UIRect> content;
  // The visible area; the scroll rect's own object when left unset.
  Ref<UIRect> viewport;
  bool horizontal = true;
  bool vertical = true;

  // Moves the content by a screen-pixel offset, then keeps it within bounds.
  void scrollBy(Vec2 screenDelta);

  bool acceptsDrag() const override { return isActiveAndEnabled(); }
  void onDrag(const PointerEvent& e) override { scrollBy(e.delta); }

 private:
  void clampContent();
};

}  // namespace engine
