/*
 * Lays out a group's children by overwriting their UIRect anchors, size and position. Each
 * arrangeIn gathers the children, takes the space inside the padding, and works out top-left
 * offsets with y down; put() alone converts these to the y-up form that UIRect stores. A position
 * set on a child by hand is therefore lost at the next pass.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void LayoutGroup::arrange() {
  if (const UIRect* r = gameObject().getComponent<UIRect>()) arrangeIn(r->layout().rect);
}

std::vector<LayoutGroup::Child> LayoutGroup::children(const Rect& rect) const {
  std::vector<Child> out;
  UILayout parent;
  parent.rect = rect;
  for (Transform* t : transform().children()) {
    GameObject& o = t->gameObject();
    if (!o.activeSelf() || o.isDestroyed()) continue;
    // Children without a UIRect take no slot and leave no gap.
    if (UIRect* r = o.getComponent<UIRect>()) out.push_back({r, r->layoutIn(parent).rect.size()});
  }
  return out;
}

void LayoutGroup::put(UIRect& child, Vec2 offset, Vec2 size) {
  // Both anchors sit on the group's top-left corner, so sizeDelta is the child's full size.
  child.anchorMin = child.anchorMax = Vec2(0.0f, 1.0f);
  child.sizeDelta = size;
  // The position is that of the pivot, with y up: offset (10, 20), size 100x40 and a centred pivot
  // give (60, -40).
  child.anchoredPosition = {offset.x + child.pivot.x * size.x, -(offset.y + (1.0f - child.pivot.y) * size.y)};
}

Vec2 LayoutGroup::alignment() const {
  const int a = static_cast<int>(childAlignment);
  // The anchor's number is read as row * 3 + column: 5 gives (1, 0.5), the right edge at middle
  // height.
  return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

Vec2 LayoutGroup::inner(const Rect& rect) const {
  return glm::max(Vec2(0.0f), rect.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom));
}

void LinearLayoutGroup::arrangeIn(const Rect& rect) {
  auto kids = children(rect);
  if (kids.empty()) return;
  const int main = axis_, cross = 1 - axis_;
  const Vec2 avail = inner(rect);
  const Vec2 start(padding.left, padding.top);
  const Vec2 align = alignment();
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const float gap = isFinite(spacing) ? spacing : 0.0f;

  const auto n = static_cast<float>(kids.size());
  // Gaps come off first: 320 units, three children and a spacing of 10 give (320 - 20) / 3 = 100
  // each.
  const float share = std::max(0.0f, (avail[main] - gap * (n - 1.0f)) / n);
  float total = gap * (n - 1.0f);
  for (Child& k : kids) {
    // A child is resized only where both control and expand are set; otherwise it keeps its
    // current size.
    if (control[main] && expand[main]) k.size[main] = share;
    if (control[cross] && expand[cross]) k.size[cross] = avail[cross];
    total += k.size[main];
  }
  // When the children overflow, the free space counts as 0, so they start at the padding whatever
  // the alignment.
  float cursor = start[main] + std::max(0.0f, avail[main] - total) * align[main];
  for (Child& k : kids) {
    Vec2 offset;
    offset[main] = cursor;
    offset[cross] = start[cross] + (avail[cross] - k.size[cross]) * align[cross];
    put(*k.rect, offset, k.size);
    cursor += k.size[main] + gap;
  }
}

void GridLayoutGroup::arrangeIn(const Rect& rect) {
  auto kids = children(rect);
  if (kids.empty()) return;
  const Vec2 avail = inner(rect);
  const Vec2 step = cellSize + spacing;
  const int n = static_cast<int>(kids.size());
  int columns = 1;
  if (constraint == Constraint::Flexible) {
    // A row has one gap fewer than it has cells, so one spacing is added before dividing: width
    // 320, cells of 100 and spacing 10 give 330 / 110 = 3.
    if (step.x > 0.0f) columns = std::max(1, static_cast<int>(std::floor((avail.x + spacing.x) / step.x)));
  } else if (constraintCount < 1) {
    Log::warning("GridLayoutGroup: constraint count below 1 on " + gameObject().name);
  } else if (constraint == Constraint::FixedColumnCount) {
    columns = constraintCount;
  } else {
    // Rounds up so the rows suffice: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    columns = (n + constraintCount - 1) / constraintCount;
  }
  // No more columns than children, so alignment works on the cells in use: 2 children in 5 fixed
  // columns form a block two cells wide.
  columns = std::clamp(columns, 1, n);
  const int rows = (n + columns - 1) / columns;
  const Vec2 block(columns * step.x - spacing.x, rows * step.y - spacing.y);
  const Vec2 origin = Vec2(padding.left, padding.top) + glm::max(Vec2(0.0f), avail - block) * alignment();
  for (int i = 0; i < n; ++i)
    put(*kids[i].rect, origin + Vec2(i % columns, i / columns) * step, cellSize);
}

}  // namespace engine
