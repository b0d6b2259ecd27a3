#pragma once
// Rect layout of a UI object inside its parent's rect. Layout values are in canvas units with y up
// (anchor (0, 0) is the parent's lower-left corner); screenRect() answers screen pixels, origin top-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

struct Rect {
  Vec2 min{0.0f}, max{0.0f};
  Vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Maps an object's local layout space (canvas units, y up) onto the canvas: p -> offset + k * p.
struct UIFrame {
  Vec2 offset{0.0f};
  Vec2 k{1.0f};
  Vec2 apply(Vec2 p) const { return offset + k * p; }
};

// Where an object sits: its rect in its parent's layout space and the frame mapping that space.
struct UILayout {
  UIFrame frame;
  Rect rect;          // in the parent's layout space (the canvas rect for a canvas)
  UIFrame ownFrame;   // maps this object's own layout space (its scale about its pivot)
  Rect canvasRect() const;  // the rect in canvas units, its own scale applied
};

class UIRect final : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent's rect, inset by nothing.
  void stretch();
  // Anchors and pivot at one point of the parent (0..1 each), with a fixed size.
  void place(Vec2 anchor, Vec2 position, Vec2 size);

  // This rect inside a parent laid out as `parent`.
  UILayout layoutIn(const UILayout& parent) const;
  // The rect in canvas units and in screen pixels, through the chain of parents up to the canvas.
  UILayout layout() const;
  Rect screenRect() const;
  // The rect's size in canvas units.
  Vec2 size() const { return layout().rect.size(); }
  Canvas* canvas() const;

 private:
  bool valid() const;
  mutable bool warned_ = false;  // a bad value is logged once, not every frame
};

}  // namespace engine
