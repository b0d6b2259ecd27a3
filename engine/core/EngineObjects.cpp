// Objects: creation, instancing, builds, the hierarchy, keeping across loads and destruction.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Creates game objects, arranges them in the hierarchy and destroys them. objects_ owns every
// undestroyed object, while roots_, keptRoots_ and the child lists are plain pointers that must be
// kept in step with it. Objects made during a build stay out of the live state until the outermost
// endBuild wakes them together. Delayed destruction waits in destroys_ until runDueDestroys; that
// path and destroyImmediate share the same teardown, which disables, marks destroyed, unlinks and
// then moves ownership to graveyard_.
GameObject& Engine::createObject(std::string name, Transform* parent) {
  auto o = std::make_shared<GameObject>(std::move(name));
  GameObject& ref = *o;
  ref.engine_ = this;
  ref.slot_ = objects_.size();
  objects_.push_back(std::move(o));
  // While this is false, refreshActive below only records the active flag and wakes nothing.
  ref.live_ = !building() && (!parent || parent->gameObject().live_);
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
  } else {
    roots_.push_back(&ref);
  }
  if (building()) built_.push_back(&ref);
  types_.add(ref.transform());
  refreshActive(ref);
  return ref;
}

GameObject* Engine::instantiate(const Template& t, Vec3 position, const Quat& rotation, Transform* parent) {
  if (!t) {
    Log::error("Instantiate: the template is missing");
    return nullptr;
  }
  // A build of its own, even outside any other, so that components wake only once the template is
  // complete and placed. Inside an outer build the waking waits for that one to end.
  beginBuild();
  GameObject& root = createObject(t.name(), parent);
  root.transform().setLocalScale(t.data()->scale);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  try {
    if (t.data()->build) t.data()->build(root);
  } catch (const std::exception& e) {
    logException(e.what());
  }
  endBuild();
  // Code woken by endBuild may already have destroyed the new object.
  return root.isDestroyed() ? nullptr : &root;
}

// Without a parent the template's pose is used as the world pose; with one it is taken as relative
// to the parent. A missing template goes to the other overload, which logs it and returns null.
GameObject* Engine::instantiate(const Template& t, Transform* parent) {
  if (!t) return instantiate(t, Vec3(0.0f), kIdentity, parent);
  if (!parent) return instantiate(t, t.position(), t.rotation(), nullptr);
  return instantiate(t, parent->transformPoint(t.position()), parent->rotation() * t.rotation(), parent);
}

void Engine::beginBuild() { ++buildDepth_; }

void Engine::endBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  // Taken out first, because code woken below may start builds that fill built_ again.
  std::vector<GameObject*> built;
  built.swap(built_);
  std::unordered_set<GameObject*> set(built.begin(), built.end());
  // Every live flag is set before anything wakes, since refreshActive on a parent goes down into
  // its children and skips the components of those not yet live.
  for (GameObject* o : built) {
    Transform* p = o->transform_->parent_;
    o->live_ = !p || p->gameObject().live_ || set.count(&p->gameObject());
  }
  for (GameObject* o : built) {
    if (o->isDestroyed()) continue;
    Transform* p = o->transform_->parent_;
    // Only the tops of the built trees are refreshed. If P and its child C were both built, P's
    // refresh reaches C, so C is passed over here.
    if (!p || !set.count(&p->gameObject())) refreshActive(*o);
  }
}

void Engine::reparent(GameObject& o, Transform* parent, bool worldPositionStays) {
  Transform& t = *o.transform_;
  if (parent == t.parent_) return;
  if (parent && parent->isChildOf(t)) {
    Log::error("setParent: an object cannot become a child of its own descendant");
    return;
  }
  // The world pose is read while the old parent chain is still in place.
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  if (t.parent_) {
    std::erase(t.parent_->children_, &t);
  } else {
    std::erase(roots_, &o);
    std::erase(keptRoots_, &o);
  }
  t.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&t);
    o.kept_ = parent->gameObject().kept_;
  } else if (o.kept_) {
    // kept_ outlasts detaching, so a child taken from a kept object becomes a kept root, which
    // scene loads leave alone.
    keptRoots_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  t.changed();
  if (worldPositionStays) {
    t.setPosition(pos);
    t.setRotation(rot);
  }
  refreshActive(o);
}

void Engine::keepAcrossLoads(GameObject* o) {
  if (!o || o->isDestroyed()) {
    Log::warning("keepAcrossLoads: the object is missing");
    return;
  }
  if (o->transform_->parent_) {
    Log::warning("keepAcrossLoads only works for root objects: " + o->name);
    return;
  }
  if (o->kept_) return;
  // The whole subtree is marked so that a descendant detached later still counts as kept.
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.kept_ = true;
    for (Transform* c : g.transform_->children_) mark(c->gameObject());
  };
  mark(*o);
  std::erase(roots_, o);
  keptRoots_.push_back(o);
}

// Indices count from 1 so that the 0 ending an object's path sorts it before its children.
std::vector<std::size_t> Engine::hierarchyKey(const Component& c) const {
  // Built from the component upwards, then reversed. Component 2 on the second child of the first
  // scene root pushes 2, 0, 2, 1 and yields {1, 2, 0, 2}; component 1 on that root yields {1, 0,
  // 1} and sorts first.
  std::vector<std::size_t> key;
  const GameObject& o = c.gameObject();
  const auto& list = o.components_;
  key.push_back(static_cast<std::size_t>(
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }) - list.begin()));
  key.push_back(0);
  const Transform* t = o.transform_;
  for (; t->parent_; t = t->parent_) key.push_back(static_cast<std::size_t>(t->siblingIndex()) + 1);
  const GameObject* root = &t->gameObject();
  std::size_t at = static_cast<std::size_t>(std::find(roots_.begin(), roots_.end(), root) - roots_.begin());
  // Kept roots are numbered on from the scene roots: with three scene roots, the first kept one
  // gets at = 3 and key 4.
  if (at == roots_.size())
    at += static_cast<std::size_t>(std::find(keptRoots_.begin(), keptRoots_.end(), root) - keptRoots_.begin());
  key.push_back(at + 1);
  std::reverse(key.begin(), key.end());
  return key;
}

// ---- destruction ---------------------------------------------------------------------------------

void Engine::destroy(GameObject* o, float delay) {
  if (!o || o->isDestroyed()) {
    Log::warning("destroy: the object is missing or already destroyed");
    return;
  }
  if (delay <= 0.0f) {
    // Repeated undelayed requests are queued once. A delayed request leaves the flag unset, so an
    // undelayed one can still overtake it.
    if (o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
  }
  // A due time of -1 marks the next runDueDestroys. With time_ at 10, a delay of 2.5 gives 12.5.
  destroys_.push_back({o->weak_from_this(), delay <= 0.0f ? -1.0 : time_ + delay});
}

void Engine::destroy(Component* c, float delay) {
  if (!c || c->isDestroyed()) {
    Log::warning("destroy: the component is missing or already destroyed");
    return;
  }
  destroys_.push_back({c->weak_from_this(), delay <= 0.0f ? -1.0 : time_ + delay});
}

void Engine::destroyImmediate(GameObject* o) {
  if (!o || o->isDestroyed()) {
    Log::warning("destroyImmediate: the object is missing or already destroyed");
    return;
  }
  destroyNow(*o);
}

void Engine::destroyImmediate(Component* c) {
  if (!c || c->isDestroyed()) {
    Log::warning("destroyImmediate: the component is missing or already destroyed");
    return;
  }
  destroyComponentNow(*c);
}

void Engine::destroyNow(GameObject& o) {
  if (o.isDestroyed()) return;
  // Disable the whole subtree first, then mark it destroyed, as one step.
  std::function<void(GameObject&)> disable = [&](GameObject& g) {
    // A copy, because onDisable may add or remove components.
    for (auto& c : std::vector<std::shared_ptr<Component>>(g.components_)) {
      stopRoutinesOf(*c);
      setComponentLive(*c, false);
    }
    for (Transform* ch : std::vector<Transform*>(g.transform_->children_)) disable(ch->gameObject());
  };
  // Disabling is a separate pass so that onDisable runs before this call marks any part of the
  // subtree destroyed.
  disable(o);
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    if (g.destroyed_) return;
    g.destroyed_ = true;
    g.activeInHierarchy_ = false;
    for (auto& c : g.components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      types_.remove(*c);
      c->onDestroyed();
    }
    for (Transform* ch : g.transform_->children_) mark(ch->gameObject());
  };
  mark(o);
  // Only the top is unlinked; releaseObject still needs the child links below it.
  Transform& t = *o.transform_;
  if (t.parent_) {
    std::erase(t.parent_->children_, &t);
    t.parent_ = nullptr;
    t.invalidate();
  } else {
    std::erase(roots_, &o);
    std::erase(keptRoots_, &o);
  }
  releaseObject(o);
}

void Engine::releaseObject(GameObject& o) {
  for (Transform* ch : o.transform_->children_) releaseObject(ch->gameObject());
  std::size_t slot = o.slot_;
  if (slot >= objects_.size() || objects_[slot].get() != &o) return;
  // The graveyard takes a share of the ownership before the slot is overwritten, so references to
  // the object held by callers stay valid.
  graveyard_.push_back(objects_[slot]);
  // The last object fills the gap: releasing B from A, B, C moves C to slot 1. If the object is
  // itself last, the shared_ptr is moved onto itself and keeps its value.
  objects_[slot] = std::move(objects_.back());
  objects_[slot]->slot_ = slot;
  objects_.pop_back();
}

void Engine::destroyComponentNow(Component& c) {
  if (c.isDestroyed()) return;
  if (dynamic_cast<Transform*>(&c)) {
    Log::error("A Transform cannot be destroyed; destroy its object instead");
    return;
  }
  // Routines stop and onDisable runs before destroyed_ is set, the same order as in destroyNow.
  stopRoutinesOf(c);
  setComponentLive(c, false);
  c.destroyed_ = true;
  types_.remove(c);
  c.onDestroyed();
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    graveyard_.push_back(*it);
    list.erase(it);
  }
}

void Engine::runDueDestroys(bool all) {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (auto& d : destroys_) (all || d.due <= time_ ? due : later).push_back(d);
  // Swapped before anything is destroyed, so that requests made by the callbacks below join
  // destroys_ and wait for the next call.
  destroys_.swap(later);
  for (auto& d : due) {
    auto target = d.target.lock();
    // An earlier entry may have destroyed this target already, as when a parent and its child are
    // both due.
    if (!target || target->isDestroyed()) continue;
    if (auto* o = dynamic_cast<GameObject*>(target.get()))
      destroyNow(*o);
    else if (auto* c = dynamic_cast<Component*>(target.get()))
      destroyComponentNow(*c);
  }
}

// ---- shorthands on the current engine ------------------------------------------------------------

GameObject& createObject(std::string name, Transform* parent) {
  // These shorthands only forward, so the checks and warnings of the Engine methods apply to them
  // as well.
  return Engine::current().createObject(std::move(name), parent);
}
GameObject* instantiate(const Template& t, Vec3 position, const Quat& rotation, Transform* parent) {
  return Engine::current().instantiate(t, position, rotation, parent);
}
GameObject* instantiate(const Template& t, Transform* parent) { return Engine::current().instantiate(t, parent); }
void destroy(GameObject* object, float delay) { Engine::current().destroy(object, delay); }
void destroy(Component* component, float delay) { Engine::current().destroy(component, delay); }
void destroy(const Ref<GameObject>& object, float delay) { Engine::current().destroy(object.get(), delay); }
void destroyImmediate(GameObject* object) { Engine::current().destroyImmediate(object); }
void keepAcrossLoads(GameObject* object) { Engine::current().keepAcrossLoads(object); }

}  // namespace engine
