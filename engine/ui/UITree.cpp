/*
 * Turns the live canvases into one ordered stream of callbacks. canvases() picks and sorts the
 * root canvases, and forEachNode() hands each to visit(), which recurses through its objects.
 * Layout and group effect travel down by value, so what one object adds reaches its descendants
 * but not its siblings.
 */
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
  // The canvas's own object keeps the root layout it was given; an object without a UIRect passes
  // its parent's rect and frame on.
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
  for (Canvas* c : Canvas::live())
    if (c->isActiveAndEnabled() && Canvas::rootOf(c->gameObject()) == c) out.push_back(c);
  // Equal sort orders keep hierarchy order: compare the paths of sibling indices from the roots.
  const auto& roots = Engine::current().sceneRoots();
  // Builds the key leaf first, then reverses it: child 2 of root 1 gives {1, 2}. For an object
  // outside roots, find() returns the end, so its key starts with roots.size(), above any scene
  // root's index.
  auto path = [&](const Canvas* c) {
    std::vector<std::size_t> p;
    const Transform* t = &c->transform();
    for (; t->parent(); t = t->parent()) p.push_back(static_cast<std::size_t>(t->siblingIndex()));
    // Kept objects come after the scene's.
    p.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(p.begin(), p.end());
    return p;
  };
  std::vector<std::pair<Canvas*, std::vector<std::size_t>>> keyed;
  for (Canvas* c : out) keyed.emplace_back(c, path(c));
  // Paths compare entry by entry, so {0, 3} sorts before {1, 0}; canvases with equal keys stay in
  // live() order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
    return a.second < b.second;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].first;
  return out;
}

// The list is taken once, so a canvas created by a callback waits for the next call.
void forEachNode(const std::function<void(const UINode&)>& fn) {
  for (Canvas* c : canvases()) {
    const Ref<Canvas> alive(c);  // a callback may destroy the canvas
    if (alive) visit(c->gameObject(), *c, c->screenMap(), c->rootLayout(), {}, fn);
  }
}

}  // namespace engine::UITree
