/*
 * Scrolls by changing the content's anchoredPosition. The content and the view are measured as
 * rects in canvas units with y up, a correcting shift is worked out from their edges, and
 * shiftContent applies it on the axes that scroll. A drag is written to the content first and
 * clamped afterwards, because the clamp measures where the content now lies.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

void ScrollRect::scrollBy(Vec2 screenDelta) {
  UIRect* c = content.get();
  if (!c || !isFinite(screenDelta.x) || !isFinite(screenDelta.y)) return;
  const Canvas* canvas = c->canvas();
  // Without a canvas a pixel counts as one unit, and only y is turned, as screen y runs down.
  Vec2 d = canvas ? canvas->toCanvasDelta(screenDelta) : Vec2(screenDelta.x, -screenDelta.y);
  if (!horizontal) d.x = 0.0f;
  if (!vertical) d.y = 0.0f;
  c->anchoredPosition += d;
  clampContent();
}

bool ScrollRect::extents(Extents& out) const {
  const UIRect* c = content.get();
  const UIRect* view = viewport ? viewport.get() : gameObject().getComponent<UIRect>();
  if (!c || !view) return false;
  out = {view->layout().canvasRect(), c->layout().canvasRect()};
  return true;
}

void ScrollRect::shiftContent(Vec2 shift) {
  UIRect* c = content.get();
  if (!c) return;
  // Shifts are in canvas units; the content's parent space may be scaled.
  const UIFrame f = c->layout().frame;
  // With f.k.x at 2, a canvas shift of 10 adds 5 here; a zero scale is skipped, as it cannot be
  // divided by.
  if (horizontal && f.k.x != 0.0f) c->anchoredPosition.x += shift.x / f.k.x;
  if (vertical && f.k.y != 0.0f) c->anchoredPosition.y += shift.y / f.k.y;
}

void ScrollRect::clampContent() {
  Extents e;
  if (!extents(e)) return;
  const Rect& v = e.view;
  const Rect& r = e.content;
  // Along each axis: content larger than the view may not leave a gap at either edge; smaller
  // content stays at the view's top-left.
  Vec2 shift(0.0f);
  if (r.width() > v.width()) {
    // With the view at 0..200, content at 30..330 shifts by -30 to close the left gap.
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
  shiftContent(shift);
}

float ScrollRect::normalizedPosition(int axis) const {
  Extents e;
  if (!extents(e)) return 0.0f;
  const float overflow = e.content.size()[axis] - e.view.size()[axis];
  // Content no larger than the view answers 0, which also avoids dividing by zero.
  if (!(overflow > 0.0f)) return 0.0f;
  // View 0..200 over content -50..350 overflows by 200 and gives 50 / 200 = 0.25.
  return clamp01((e.view.min[axis] - e.content.min[axis]) / overflow);
}

void ScrollRect::setNormalizedPosition(int axis, float n) {
  Extents e;
  if (!isFinite(n) || !extents(e)) return;
  const float overflow = e.content.size()[axis] - e.view.size()[axis];
  if (!(overflow > 0.0f)) {
    clampContent();
    return;
  }
  Vec2 shift(0.0f);
  // Reverses normalizedPosition: with the view's min at 0, an overflow of 200 and n = 0.25, the
  // content's min goes to -50.
  shift[axis] = e.view.min[axis] - clamp01(n) * overflow - e.content.min[axis];
  shiftContent(shift);
}

}  // namespace engine
