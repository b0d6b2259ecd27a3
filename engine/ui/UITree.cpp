#include "engine/ui/UITree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::UITree {

namespace {
void visit(GameObject& o, const Canvas& canvas, const Canvas::ScreenMap& screen, const UILayout& parent,
           CanvasGroup::Effect group, const std::function<void(const UINode&)>& fn) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  UILayout l = parent;
  if (&o != &canvas.gameObject()) {
    if (const UIRect* r = o.getComponent<UIRect>()) l = r->layoutIn(parent);
    else l = {parent.ownFrame, parent.rect, parent.ownFrame};
  }
  for (CanvasGroup* g : o.getComponents<CanvasGroup>()) group.add(*g);
  const UINode node{o, canvas, l, screen.apply(l.canvasRect()), screen.scale * std::abs(l.ownFrame.k.y), group};
  fn(node);
  for (LayoutGroup* g : o.getComponents<LayoutGroup>())
    if (g->isActiveAndEnabled()) g->arrangeIn(l.rect);
  const auto children = o.transform().children();  // fn may add or remove objects
  for (Transform* c : children) visit(c->gameObject(), canvas, screen, l, group, fn);
}
}  // namespace

std::vector<Canvas*> canvases() {
  std::vector<Canvas*> out;
  if (!Engine::hasCurrent()) return out;
  Engine::current().forEachObject([&](GameObject& o) {
    for (Canvas* c : o.getComponents<Canvas>())
      if (c->isActiveAndEnabled() && Canvas::rootOf(o) == c) out.push_back(c);
  });
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void forEachNode(const std::function<void(const UINode&)>& fn) {
  for (Canvas* c : canvases()) {
    const Ref<Canvas> alive(c);  // a callback may destroy the canvas
    if (alive) visit(c->gameObject(), *c, c->screenMap(), c->rootLayout(), {}, fn);
  }
}

}  // namespace engine::UITree
