#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

std::filesystem::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "offroad";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/offroad";
  return std::filesystem::temp_directory_path() / "offroad";
}

Engine::Engine(EngineConfig config)
    : dataDir_(config.dataDir.empty() ? defaultDataDir() : config.dataDir),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<RealClock>()) {
  previous_ = g_current;
  g_current = this;
  if (config.openStores) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    Log::openFile(dataDir_ / "log.txt");
    Settings::open(dataDir_ / "settings.db");
    Analytics::open(dataDir_ / "analytics.jsonl");
  }
}

Engine::~Engine() {
  for (auto& t : tasks_)
    if (t->handle) t->handle.destroy();
  tasks_.clear();
  for (auto* list : {&roots_, &keptRoots_})
    for (GameObject* r : std::vector<GameObject*>(*list)) destroyNow(*r);
  graveyard_.clear();
  objects_.clear();
  modules_.clear();
  g_current = previous_;
  if (!g_current) {
    Settings::close();
    Analytics::close();
    Log::openFile({});
  }
}

Engine& Engine::current() {
  if (!g_current) {
    Log::error("No engine is running");
    std::abort();
  }
  return *g_current;
}
bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::logException(const char* what) { Log::error(std::string("Exception in game code: ") + what); }

// ---- objects -------------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, Transform* parent) {
  auto o = std::make_shared<GameObject>(std::move(name));
  GameObject& ref = *o;
  ref.slot_ = objects_.size();
  objects_.push_back(std::move(o));
  ref.live_ = !building() && (!parent || parent->gameObject().live_);
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
  } else {
    roots_.push_back(&ref);
  }
  if (building()) built_.push_back(&ref);
  refreshActive(ref);
  return ref;
}

GameObject* Engine::instantiate(const Template& t, Vec3 position, const Quat& rotation, Transform* parent) {
  if (!t) {
    Log::error("Instantiate: the template is missing");
    return nullptr;
  }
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
  return root.isDestroyed() ? nullptr : &root;
}

GameObject* Engine::instantiate(const Template& t, Transform* parent) {
  if (!t) return instantiate(t, Vec3(0.0f), kIdentity, parent);
  if (!parent) return instantiate(t, t.position(), t.rotation(), nullptr);
  return instantiate(t, parent->transformPoint(t.position()), parent->rotation() * t.rotation(), parent);
}

void Engine::beginBuild() { ++buildDepth_; }

void Engine::endBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> built;
  built.swap(built_);
  std::unordered_set<GameObject*> set(built.begin(), built.end());
  for (GameObject* o : built) {
    Transform* p = o->transform_->parent_;
    o->live_ = !p || p->gameObject().live_ || set.count(&p->gameObject());
  }
  for (GameObject* o : built) {
    if (o->isDestroyed()) continue;
    Transform* p = o->transform_->parent_;
    if (!p || !set.count(&p->gameObject())) refreshActive(*o);
  }
}

void Engine::attachComponent(GameObject& o, std::shared_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = &o;
  o.components_.push_back(std::move(c));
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
      for (auto& c : std::vector<std::shared_ptr<Component>>(o.components_))
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->routineCount_ > 0) stopRoutinesOf(*b);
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
}

void Engine::removeFromDispatch(Behaviour& b) {
  if (!b.onList_) return;
  b.onList_ = false;
  dispatch_[b.dispatchIndex_] = nullptr;
  ++dispatchHoles_;
}

void Engine::compactDispatch() {
  if (dispatchHoles_ == 0) return;
  std::size_t w = 0;
  for (Behaviour* b : dispatch_) {
    if (!b) continue;
    b->dispatchIndex_ = w;
    dispatch_[w++] = b;
  }
  dispatch_.resize(w);
  dispatchHoles_ = 0;
}

void Engine::reparent(GameObject& o, Transform* parent, bool worldPositionStays) {
  Transform& t = *o.transform_;
  if (parent == t.parent_) return;
  if (parent && parent->isChildOf(t)) {
    Log::error("setParent: an object cannot become a child of its own descendant");
    return;
  }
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
    keptRoots_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  ++t.changes_;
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
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.kept_ = true;
    for (Transform* c : g.transform_->children_) mark(c->gameObject());
  };
  mark(*o);
  std::erase(roots_, o);
  keptRoots_.push_back(o);
}

// ---- destruction ---------------------------------------------------------------------------------

void Engine::destroy(GameObject* o, float delay) {
  if (!o || o->isDestroyed()) {
    Log::warning("destroy: the object is missing or already destroyed");
    return;
  }
  if (delay <= 0.0f) {
    if (o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
  }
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
    for (auto& c : std::vector<std::shared_ptr<Component>>(g.components_)) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->routineCount_ > 0) stopRoutinesOf(*b);
      setComponentLive(*c, false);
    }
    for (Transform* ch : std::vector<Transform*>(g.transform_->children_)) disable(ch->gameObject());
  };
  disable(o);
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    if (g.destroyed_) return;
    g.destroyed_ = true;
    g.activeInHierarchy_ = false;
    for (auto& c : g.components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      c->onDestroyed();
    }
    for (Transform* ch : g.transform_->children_) mark(ch->gameObject());
  };
  mark(o);
  Transform& t = *o.transform_;
  if (t.parent_) {
    std::erase(t.parent_->children_, &t);
    t.parent_ = nullptr;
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
  graveyard_.push_back(objects_[slot]);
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
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->routineCount_ > 0) stopRoutinesOf(*b);
  setComponentLive(c, false);
  c.destroyed_ = true;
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
  destroys_.swap(later);
  for (auto& d : due) {
    auto target = d.target.lock();
    if (!target || target->isDestroyed()) continue;
    if (auto* o = dynamic_cast<GameObject*>(target.get()))
      destroyNow(*o);
    else if (auto* c = dynamic_cast<Component*>(target.get()))
      destroyComponentNow(*c);
  }
}

// ---- routines ------------------------------------------------------------------------------------

RoutineHandle Engine::startRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (owner.isDestroyed()) {
    Log::error("A routine cannot be started on a destroyed behaviour");
    return 0;
  }
  if (!owner.owner_ || !owner.owner_->live_ || !owner.owner_->activeInHierarchy_) {
    Log::error("A routine cannot be started: the object '" + (owner.owner_ ? owner.owner_->name : "") +
               "' is inactive");
    return 0;
  }
  auto t = std::make_unique<RoutineTask>();
  t->id = ++lastRoutine_;
  t->owner = &owner;
  t->ownerAlive = owner.weak_from_this();
  t->handle = routine.release();
  t->handle.promise().task = t.get();
  RoutineTask& ref = *t;
  tasks_.push_back(std::move(t));
  ++owner.routineCount_;
  resume(ref);
  return ref.id;
}

RoutineTask* Engine::task(RoutineHandle h) const {
  if (h == 0) return nullptr;
  // Tasks are kept in start order, so the id can be found by binary search.
  auto it = std::lower_bound(tasks_.begin(), tasks_.end(), h, [](const auto& t, RoutineHandle v) { return t->id < v; });
  return it != tasks_.end() && (*it)->id == h ? it->get() : nullptr;
}

bool Engine::isRoutineRunning(RoutineHandle h) const {
  RoutineTask* t = task(h);
  return t && !t->dead;
}

void Engine::finishTask(RoutineTask& t) {
  if (t.dead) return;
  t.dead = true;
  if (t.owner && !t.ownerAlive.expired()) --t.owner->routineCount_;
}

void Engine::stopRoutine(RoutineHandle h) {
  if (RoutineTask* t = task(h)) finishTask(*t);
}

void Engine::stopRoutinesOf(Behaviour& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner && !t->dead) finishTask(*t);
  owner.routineCount_ = 0;
}

void Engine::resume(RoutineTask& t) {
  RoutineTask* prev = currentTask_;
  currentTask_ = &t;
  t.running = true;
  t.wait = WaitKind::None;
  t.handle.resume();
  t.running = false;
  currentTask_ = prev;
  if (t.handle.done() && !t.dead) {
    finishTask(t);
    if (RoutineTask* p = task(t.parent); p && !p->dead && p->wait == WaitKind::Routine && p->child == t.id) {
      p->child = 0;
      resume(*p);
    }
  }
}

void Engine::runRoutines(WaitKind pass) {
  routinePass_ = pass;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.dead || t.running) continue;
    if (t.ownerAlive.expired() || t.owner->isDestroyed() || !t.owner->owner_->activeInHierarchy_) {
      finishTask(t);
      continue;
    }
    bool ready = false;
    switch (t.wait) {
      case WaitKind::Seconds: ready = pass == WaitKind::NextFrame && time_ >= t.until; break;
      case WaitKind::RealSeconds: ready = pass == WaitKind::NextFrame && realtime_ >= t.until; break;
      case WaitKind::NextFrame: ready = pass == WaitKind::NextFrame && frameCount_ > t.frame; break;
      case WaitKind::Until:
        if (pass == WaitKind::NextFrame) {
          try {
            ready = !t.predicate || t.predicate();
          } catch (...) {
            ready = true;
          }
        }
        break;
      case WaitKind::Load: ready = pass == WaitKind::NextFrame && (!t.load || t.load->isDone()); break;
      case WaitKind::Routine: ready = pass == WaitKind::NextFrame && !isRoutineRunning(t.child); break;
      case WaitKind::EndOfFrame: ready = pass == WaitKind::EndOfFrame && frameCount_ >= t.frame; break;
      case WaitKind::NextPhysicsStep: ready = pass == WaitKind::NextPhysicsStep && physicsStepCount_ > t.frame; break;
      case WaitKind::None: break;
    }
    if (ready) resume(t);
  }
  routinePass_ = WaitKind::None;
  // Drop finished routines that are not on the stack.
  if (currentTask_ == nullptr) {
    auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) { return !(t->dead && !t->running); });
    for (auto it = keep; it != tasks_.end(); ++it)
      if ((*it)->handle) (*it)->handle.destroy();
    tasks_.erase(keep, tasks_.end());
  }
}

// ---- calls by name -------------------------------------------------------------------------------

void Engine::scheduleCall(Behaviour& owner, std::string_view name, float first, float period) {
  if (owner.isDestroyed()) return;
  if (!owner.hasCall(name)) {
    Log::error("Trying to call method '" + std::string(name) + "' which does not exist on " +
               (owner.owner_ ? owner.owner_->name : std::string("?")));
    return;
  }
  calls_.push_back({owner.weak_from_this(), &owner, std::string(name), timeExact() + std::max(0.0f, first), period});
}

void Engine::cancelCall(Behaviour& owner, std::string_view name, bool all) {
  for (auto& c : calls_)
    if (c.behaviour == &owner && (all || c.name == name)) c.cancelled = true;
}

bool Engine::isCallPending(const Behaviour& owner, std::string_view name, bool any) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.behaviour == &owner && !c.owner.expired() && (any || c.name == name);
  });
}

void Engine::runCalls() {
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    auto owner = calls_[i].owner.lock();
    if (!owner || owner->isDestroyed()) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].due > time_) continue;
    Behaviour* b = calls_[i].behaviour;
    std::string name = calls_[i].name;
    if (calls_[i].period > 0.0f)
      calls_[i].due += calls_[i].period;
    else
      calls_[i].cancelled = true;
    guarded(b, [&](Behaviour& x) { x.callByName(name); });
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

// ---- scenes --------------------------------------------------------------------------------------

void Engine::loadScene(const SceneInfo& scene) {
  if (!scene.valid()) return;
  syncLoadPending_ = true;
  syncLoad_ = scene;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const SceneInfo& scene) {
  if (!scene.valid()) return nullptr;
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = scene;
  op->requestedFrame_ = frameCount_;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::updateAsyncProgress() {
  // Scene builders run at activation, so the loading part is done one frame after the request.
  for (auto& op : asyncLoads_)
    if (frameCount_ > op->requestedFrame_) op->progress_ = 0.9f;
}

void Engine::runSceneLoads() {
  if (syncLoadPending_) {
    syncLoadPending_ = false;
    activateScene(syncLoad_);
    return;
  }
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  if (op->progress_ < 0.9f || !op->allowActivation) return;
  asyncLoads_.erase(asyncLoads_.begin());
  activateScene(op->scene_);
  op->progress_ = 1.0f;
  op->done_ = true;
}

void Engine::activateScene(const SceneInfo& scene) {
  const SceneBuilder* builder = SceneList::builder(scene.buildIndex);
  if (!builder) {
    Log::error("Scene '" + scene.name + "' has no builder");
    return;
  }
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroyNow(*r);
  activeScene_ = scene;
  beginBuild();
  try {
    (*builder)();
  } catch (const std::exception& e) {
    logException(e.what());
  }
  endBuild();
  for (auto& m : modules_) m->sceneLoaded();
}

void Engine::loadSceneNow(const SceneInfo& scene) {
  if (scene.valid()) activateScene(scene);
}

// ---- the frame -----------------------------------------------------------------------------------

void Engine::setTimeScale(float s) {
  if (!(s >= 0.0f) || !std::isfinite(s)) {
    Log::warning("Time scale must be a finite value of 0 or more");
    return;
  }
  timeScale_ = s;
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

void Engine::frame() {
  double now = clock_->now();
  unscaledDeltaTime_ = static_cast<float>(std::clamp(now - lastReal_, 0.0, 1.0 / 3.0));
  lastReal_ = now;
  realtime_ = now;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  ++frameCount_;

  compactDispatch();
  updateAsyncProgress();
  for (auto& m : modules_) m->beginFrame();
  runPendingStarts();

  accumulator_ += deltaTime_;
  while (accumulator_ >= fixedDeltaTime_ - 1e-7) {
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++physicsStepCount_;
    ++stats_.physicsSteps;
    runPendingStarts();
    inPhysics_ = true;
    dispatch([](Behaviour& b) { b.onPhysicsStep(); });
    for (auto& m : modules_) m->physicsStep(fixedDeltaTime_);
    runRoutines(WaitKind::NextPhysicsStep);
    inPhysics_ = false;
  }
  if (accumulator_ < 0) accumulator_ = 0;

  dispatch([](Behaviour& b) { b.onFrame(); });
  runCalls();
  runRoutines(WaitKind::NextFrame);
  dispatch([](Behaviour& b) { b.onAfterFrame(); });
  for (auto& m : modules_) m->render();
  runRoutines(WaitKind::EndOfFrame);
  runDueDestroys(false);
  runSceneLoads();
  graveyard_.clear();
  for (auto& m : modules_) m->endFrame();
  ++stats_.frames;
}

void Engine::notifyPause(bool paused) {
  dispatch([paused](Behaviour& b) { paused ? b.onPause() : b.onResume(); });
  for (auto& m : modules_) m->applicationPause(paused);
}

void Engine::notifyQuit() {
  dispatch([](Behaviour& b) { b.onQuit(); });
}

// ---- shorthands ----------------------------------------------------------------------------------

GameObject& createObject(std::string name, Transform* parent) {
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
