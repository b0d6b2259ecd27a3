#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

void ScrollRect::scrollBy(Vec2 screenDelta) {
  UIRect* c = content.get();
  if (!c || !isFinite(screenDelta.x) || !isFinite(screenDelta.y)) return;
  const Canvas* canvas = c->canvas();
  Vec2 d = canvas ? canvas->toCanvasDelta(screenDelta) : Vec2(screenDelta.x, -screenDelta.y);
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  c->anchoredPosition += d;
  clampContent();
}

void ScrollRect::clampContent() {
  UIRect* c = content.get();
  const UIRect* view = viewport ? viewport.get() : gameObject().getComponent<UIRect>();
  if (!c || !view) return;
  const Rect v = view->layout().canvasRect();
  const Rect r = c->layout().canvasRect();
  // Along each axis: content larger than the view may not leave a gap at either edge; smaller
  // content stays at the view's top-left.
  Vec2 shift(0.0f);
  if (r.width() > v.width()) {
    if (r.min.x > v.min.x) shift.x = v.min.x - r.min.x;
    else if (r.max.x < v.max.x) shift.x = v.max.x - r.max.x;
  } else {
    shift.x = v.min.x - r.min.x;
  }
  if (r.height() > v.height()) {
    if (r.max.y < v.max.y) shift.y = v.max.y - r.max.y;
    else if (r.min.y > v.min.y) shift.y = v.min.y - r.min.y;
  } else {
    shift.y = v.max.y - r.max.y;
  }
  // Shifts are in canvas units; the content's parent space may be scaled.
  const UIFrame f = c->layout().frame;
  if (horizontal && f.k.x != 0.0f) c->anchoredPosition.x += shift.x / f.k.x;
  if (vertical && f.k.y != 0.0f) c->anchoredPosition.y += shift.y / f.k.y;
}

}  // namespace engine
