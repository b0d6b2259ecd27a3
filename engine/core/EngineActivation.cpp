// Activation: wake, enable, disable and start, in hierarchy order, and the list of behaviours that
// hear the frame's moments.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

void Engine::attachComponent(GameObject& o, std::shared_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = &o;
  o.components_.push_back(std::move(c));
  types_.add(ref);
  if (o.live_ && o.activeInHierarchy_) {
    wakeComponent(ref);
    auto* b = dynamic_cast<Behaviour*>(&ref);
    bool live = !ref.isDestroyed() && o.activeInHierarchy_ && (!b || b->enabled_);
    if (live && !ref.live_) setComponentLive(ref, true);
  }
}

void Engine::wakeComponent(Component& c) {
  if (c.woken_) return;
  c.woken_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) guarded(b, [](Behaviour& x) { x.onWake(); });
}

void Engine::setComponentLive(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (live) {
      addToDispatch(*b);
      if (!b->started_) pendingStarts_.push_back(b->weak_from_this());
      guarded(b, [](Behaviour& x) { x.onEnable(); });
    } else {
      removeFromDispatch(*b);
      guarded(b, [](Behaviour& x) { x.onDisable(); });
    }
  }
  c.onLiveChanged(live);
}

// Brings every component of the subtree in line with the activation flags. Idempotent, so moments
// that switch objects on or off while it runs leave it consistent.
void Engine::refreshActive(GameObject& o) {
  if (o.isDestroyed()) return;
  Transform* p = o.transform_->parent_;
  bool chain = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  bool wasActive = o.activeInHierarchy_;
  o.activeInHierarchy_ = chain;
  if (o.live_) {
    if (wasActive && !chain)
      for (auto& c : std::vector<std::shared_ptr<Component>>(o.components_)) stopRoutinesOf(*c);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      std::shared_ptr<Component> c = o.components_[i];
      if (c->isDestroyed()) continue;
      bool active = o.activeInHierarchy_ && !o.isDestroyed();
      if (active) wakeComponent(*c);
      active = o.activeInHierarchy_ && !o.isDestroyed();
      auto* b = dynamic_cast<Behaviour*>(c.get());
      setComponentLive(*c, active && (!b || b->enabled_));
    }
  }
  if (o.transform_->children_.empty()) return;
  // A copy: what wakes below may add or move children.
  auto children = o.transform_->children_;
  for (Transform* ch : children)
    if (ch->parent_ == o.transform_) refreshActive(ch->gameObject());
}

void Engine::setActive(GameObject& o, bool on) {
  if (o.isDestroyed()) return;
  if (o.activeSelf_ == on) return;
  o.activeSelf_ = on;
  refreshActive(o);
}

void Engine::setEnabled(Behaviour& b, bool on) {
  if (b.enabled_ == on) return;
  b.enabled_ = on;
  if (b.isDestroyed() || !b.owner_) return;
  GameObject& o = *b.owner_;
  if (o.live_ && o.activeInHierarchy_ && b.woken_) setComponentLive(b, on);
}

void Engine::addToDispatch(Behaviour& b) {
  if (b.onList_) return;
  b.onList_ = true;
  b.dispatchIndex_ = dispatch_.size();
  dispatch_.push_back(&b);
  for (std::size_t m = 0; m < moments_.size(); ++m) {
    if (b.emptyMoments_ & (1u << m)) continue;
    b.momentIndex_[m] = moments_[m].size();
    moments_[m].push_back(&b);
  }
}

void Engine::removeFromDispatch(Behaviour& b) {
  if (!b.onList_) return;
  b.onList_ = false;
  dispatch_[b.dispatchIndex_] = nullptr;
  ++dispatchHoles_;
  // Looked up on every list, whatever the behaviour is known to skip: what it says of itself may
  // have changed since it went on.
  for (std::size_t m = 0; m < moments_.size(); ++m) {
    auto& list = moments_[m];
    if (const std::size_t i = b.momentIndex_[m]; i < list.size() && list[i] == &b) {
      list[i] = nullptr;
      ++momentHoles_[m];
    }
  }
}

void Engine::compactDispatch() {
  auto compact = [](std::vector<Behaviour*>& list, std::size_t& holes, auto index) {
    if (holes == 0) return;
    std::size_t w = 0;
    for (Behaviour* b : list) {
      if (!b) continue;
      index(*b) = w;
      list[w++] = b;
    }
    list.resize(w);
    holes = 0;
  };
  compact(dispatch_, dispatchHoles_, [](Behaviour& b) -> std::size_t& { return b.dispatchIndex_; });
  for (std::size_t m = 0; m < moments_.size(); ++m)
    compact(moments_[m], momentHoles_[m], [m](Behaviour& b) -> std::size_t& { return b.momentIndex_[m]; });
}

// Routines end when their owner leaves the active hierarchy or goes; only behaviours own any.
void Engine::stopRoutinesOf(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->routineCount_ > 0) scheduler_.stopRoutinesOf(*b);
}

void Engine::runPendingStarts() {
  while (!pendingStarts_.empty()) {
    std::vector<std::weak_ptr<Object>> list;
    list.swap(pendingStarts_);
    for (auto& w : list) {
      auto o = w.lock();
      auto* b = dynamic_cast<Behaviour*>(o.get());
      if (!b || b->isDestroyed() || b->started_ || !b->live_) continue;
      b->started_ = true;
      guarded(b, [](Behaviour& x) { x.onStart(); });
    }
  }
}

}  // namespace engine
