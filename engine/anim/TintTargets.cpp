/*
 * Walks an object tree once to gather live tintable components as handles, then resolves each
 * handle again on every read or write, so targets destroyed since are skipped.
 */
#include "engine/anim/TintTargets.h"

#include "engine/core/Tintable.h"

namespace engine {

namespace {
Tintable* tintableOf(const Ref<Component>& c) { return dynamic_cast<Tintable*>(c.get()); }
}  // namespace

void TintTargets::collect(const GameObject& root, bool includeChildren) {
  items_.clear();
  add(root, includeChildren);
}

void TintTargets::add(const GameObject& o, bool includeChildren) {
  for (const auto& c : o.components())
    if (!c->isDestroyed() && dynamic_cast<Tintable*>(c.get())) items_.push_back(Ref<Component>(c.get()));
  // With includeChildren false only the root's own components count; otherwise the recursion
  // passes true all the way down.
  if (!includeChildren) return;
  for (Transform* child : o.transform().children()) add(child->gameObject(), true);
}

Vec4 TintTargets::color() const {
  for (const auto& c : items_)
    if (Tintable* t = tintableOf(c)) return t->tint();
  return Vec4(1.0f);
}

void TintTargets::setColor(Vec4 rgba) const {
  for (const auto& c : items_)
    if (Tintable* t = tintableOf(c)) t->setTint(rgba);
}

// The alpha replaces the old one and is not multiplied in.
void TintTargets::setAlpha(float alpha) const {
  for (const auto& c : items_)
    if (Tintable* t = tintableOf(c)) {
      Vec4 v = t->tint();
      v.a = alpha;
      t->setTint(v);
    }
}

}  // namespace engine
