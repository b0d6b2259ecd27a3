/*
 * Works out where a UI object lies from its anchors, pivot, size and scale. layoutIn does one
 * step, from a parent's layout to a child's; layout() repeats it from the root canvas down to this
 * object, and screenRect() converts the result to pixels. Nothing is cached, so each query walks
 * the chain again.
 */
#include "engine/ui/UIRect.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UILayout::canvasRect() const {
  const Vec2 a = ownFrame.apply(rect.min), b = ownFrame.apply(rect.max);
  // A negative scale swaps the corners, so they are sorted again.
  return {glm::min(a, b), glm::max(a, b)};
}

void UIRect::stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(0.0f);
}

void UIRect::place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

bool UIRect::valid() const {
  for (Vec2 v : {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta})
    if (!isFinite(v.x) || !isFinite(v.y)) {
      if (!warned_) Log::warning("UIRect: a layout value that is not a number on " + gameObject().name);
      warned_ = true;
      return false;
    }
  return true;
}

UILayout UIRect::layoutIn(const UILayout& parent) const {
  // A broken rect takes its parent's place rather than spreading NaN to the screen.
  if (!valid()) return {parent.ownFrame, parent.rect, parent.ownFrame};
  const Rect& p = parent.rect;
  const Vec2 lo = p.min + anchorMin * p.size();
  const Vec2 hi = p.min + anchorMax * p.size();
  const Vec2 size = hi - lo + sizeDelta;
  // In a parent 0..200 wide, with anchors and pivot at 0.5, sizeDelta 100 and position 10, lo and
  // hi are both 100, the pivot lands on 110 and the rect spans 60 to 160.
  const Vec2 pivotPoint = glm::mix(lo, hi, pivot) + anchoredPosition;

  UILayout out;
  out.frame = parent.ownFrame;
  out.rect.min = pivotPoint - pivot * size;
  out.rect.max = out.rect.min + size;

  // The transform's scale shrinks or grows the rect and everything in it about the pivot.
  Vec3 s3 = transform().localScale();
  Vec2 s(s3.x, s3.y);
  if (!isFinite(s.x) || !isFinite(s.y)) s = Vec2(1.0f);
  // This offset keeps the pivot still. With an unscaled parent frame, pivot 110 and scale 0.5, the
  // offset is 55, so 110 maps to 55 + 0.5 * 110 = 110 while 160 moves in to 135.
  out.ownFrame.offset = out.frame.offset + out.frame.k * pivotPoint * (Vec2(1.0f) - s);
  out.ownFrame.k = out.frame.k * s;
  return out;
}

UILayout UIRect::layout() const {
  Canvas* root = Canvas::rootOf(gameObject());
  if (!root) return layoutIn({});
  std::vector<const GameObject*> chain;
  // Stops short of the root canvas, whose own layout is the starting point below. The chain is
  // gathered from child to parent and so is read backwards.
  for (const Transform* t = &transform(); t && &t->gameObject() != &root->gameObject(); t = t->parent())
    chain.push_back(&t->gameObject());
  UILayout l = root->rootLayout();
  // An object without a UIRect hands its parent's rect and frame on unchanged, and its own scale
  // is not applied.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const UIRect* r = (*it)->getComponent<UIRect>()) l = r->layoutIn(l);
    else l = {l.ownFrame, l.rect, l.ownFrame};
  return l;
}

Rect UIRect::screenRect() const {
  const UILayout l = layout();
  Canvas* root = Canvas::rootOf(gameObject());
  return root ? root->toScreen(l.canvasRect()) : l.canvasRect();
}

Canvas* UIRect::canvas() const { return Canvas::rootOf(gameObject()); }

}  // namespace engine
