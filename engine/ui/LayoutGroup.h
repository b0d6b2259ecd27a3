#pragma once
// Place an object's active children in a row, a column or a grid inside its rect, in sibling order.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
 public:
  Padding padding;
  // Where children sit in the space they leave free.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children inside `rect`, the group's rect in its own layout space (the UI system
  // calls this before each draw and hit test).
  virtual void arrangeIn(const Rect& rect) = 0;
  // Arranges within the group's current rect.
  void arrange();

 protected:
  struct Child {
    UIRect* rect;
    Vec2 size;  // current size in canvas units
  };
  std::vector<Child> children(const Rect& rect) const;
  // Puts a child's top-left corner `offset` from the group rect's top-left (y down), at `size`.
  static void put(UIRect& child, Vec2 offset, Vec2 size);
  Vec2 alignment() const;  // 0..1 per axis, y measured downwards
  Vec2 inner(const Rect& rect) const;
};

// A row (Horizontal) or a column (Vertical).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  void arrangeIn(const Rect& rect) override;

 protected:
  explicit LinearLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;  // 0 along x, 1 along y (downwards)
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void arrangeIn(const Rect& rect) override;
};

}  // namespace engine
