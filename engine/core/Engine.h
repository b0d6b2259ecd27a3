#pragma once
// The runtime: the live objects and their activation, the frame loop and its clocks, scene loads and
// modules; routines and calls by name run on its Scheduler. One Engine is current at a time (the
// app's, or a test's TestWorld). Its definitions are split by concept: Engine.cpp (the frame),
// EngineObjects.cpp, EngineActivation.cpp, EngineScenes.cpp.
#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Module.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeIndex.h"

namespace engine {

// $XDG_DATA_HOME/offroad, or its usual place under $HOME.
std::filesystem::path defaultDataDir();

struct EngineConfig {
  std::filesystem::path dataDir;  // empty: defaultDataDir()
  std::unique_ptr<Clock> clock;
  bool openStores = true;  // settings, log file and analytics in the data dir
};

struct FrameStats {
  unsigned long frames = 0;
  unsigned long physicsSteps = 0;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent();

  // One whole frame.
  void frame();
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  Clock& clock() { return *clock_; }
  const FrameStats& stats() const { return stats_; }

  // Modules, found by type.
  template <class M>
  M& addModule(std::unique_ptr<M> m) {
    M& ref = *m;
    modules_.push_back(std::move(m));
    moduleOfType_.clear();
    return ref;
  }
  // Asked for many times a frame, so the answer is kept per type until a module is added.
  template <class M>
  M* module() const {
    auto [it, fresh] = moduleOfType_.try_emplace(&typeid(M), nullptr);
    if (fresh)
      for (auto& m : modules_)
        if (auto* p = dynamic_cast<M*>(m.get())) {
          it->second = p;
          break;
        }
    return static_cast<M*>(it->second);
  }

  // Objects.
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  GameObject* instantiate(const Template& t, Vec3 position, const Quat& rotation, Transform* parent = nullptr);
  GameObject* instantiate(const Template& t, Transform* parent = nullptr);
  void destroy(GameObject* object, float delay = 0.0f);
  void destroy(Component* component, float delay = 0.0f);
  void destroyImmediate(GameObject* object);
  void destroyImmediate(Component* component);
  void keepAcrossLoads(GameObject* object);
  void reparent(GameObject& object, Transform* parent, bool worldPositionStays);
  void setActive(GameObject& object, bool on);
  void setEnabled(Behaviour& b, bool on);

  // Visits objects in scene then kept order, depth-first, parents before children.
  template <class F>
  void forEachObject(F&& f, bool includeInactive = false) const {
    for (const auto* list : {&roots_, &keptRoots_})
      for (GameObject* r : std::vector<GameObject*>(*list)) visit(*r, f, includeInactive);
  }
  const std::vector<GameObject*>& sceneRoots() const { return roots_; }
  // Components that are a T, on objects in the loaded scenes (active ones unless asked), in the order
  // forEachObject visits them and, on one object, in the order they were added; in no particular order
  // when the caller needs none (putting them in order costs more than finding them).
  template <class T>
  std::vector<T*> objectsOfType(bool includeInactive = false, bool inHierarchyOrder = true);

  // Building: objects made inside a build are woken together when the outermost build ends.
  void beginBuild();
  void endBuild();
  bool building() const { return buildDepth_ > 0; }

  // Routines and calls by name (used through Behaviour).
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }

  // Scenes.
  void loadScene(const SceneInfo& scene);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const SceneInfo& scene);
  const SceneInfo& activeScene() const { return activeScene_; }
  // Builds a scene at once (start-up and tests).
  void loadSceneNow(const SceneInfo& scene);

  // Time.
  float deltaTime() const { return inPhysics_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float time() const { return static_cast<float>(inPhysics_ ? fixedTime_ : time_); }
  double timeExact() const { return inPhysics_ ? fixedTime_ : time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double realtime() const { return realtime_; }
  unsigned long frameCount() const { return frameCount_; }
  std::uint64_t physicsStepCount() const { return physicsStepCount_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s);
  bool inPhysicsStep() const { return inPhysics_; }
  // The most game time one frame simulates in physics steps; a longer frame's remainder is skipped, so
  // a slow frame can't snowball into more physics work for the next. Finite, at least one step.
  float maximumPhysicsDeltaTime() const { return maxPhysicsDelta_; }
  void setMaximumPhysicsDeltaTime(float s);
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Application moments.
  void notifyPause(bool paused);
  void notifyQuit();

  // Dispatches a moment to every started, active and enabled behaviour (used by modules too).
  template <class F>
  void dispatch(F&& f) {
    const std::size_t n = dispatch_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Behaviour* b = dispatch_[i];
      if (b && b->started_) guarded(b, f);
    }
  }
  // Runs f(b) and logs anything thrown instead of letting it escape.
  template <class F>
  static void guarded(Behaviour* b, F&& f) {
    try {
      f(*b);
    } catch (const std::exception& e) {
      logException(e.what());
    } catch (...) {
      logException("unknown exception");
    }
  }
  // Runs pending starts now (the physics module calls this before sending contacts).
  void runPendingStarts();

 private:
  friend class GameObject;
  template <class F>
  static void visit(GameObject& o, F& f, bool includeInactive) {
    if (o.isDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
    f(o);
    auto children = o.transform().children();
    for (Transform* c : children) visit(c->gameObject(), f, includeInactive);
  }
  static void logException(const char* what);
  // Where a component stands in forEachObject's order: root index, sibling indices, component index.
  std::vector<std::size_t> hierarchyKey(const Component& c) const;

  void attachComponent(GameObject& o, std::shared_ptr<Component> c);
  void refreshActive(GameObject& o);
  void activateTree(GameObject& o);
  void deactivateTree(GameObject& o);
  void setComponentLive(Component& c, bool live);
  void wakeComponent(Component& c);
  void addToDispatch(Behaviour& b);
  void removeFromDispatch(Behaviour& b);
  void compactDispatch();
  template <class F>
  void dispatchMoment(Behaviour::Moment m, F&& f);
  void destroyNow(GameObject& o);
  void destroyComponentNow(Component& c);
  void releaseObject(GameObject& o);
  void stopRoutinesOf(Component& c);
  void runDueDestroys(bool all);
  void runPhysicsSteps();
  void runSceneLoads();
  void activateScene(const SceneInfo& scene);
  void updateAsyncProgress();

  std::filesystem::path dataDir_;
  std::unique_ptr<Clock> clock_;
  std::vector<std::unique_ptr<Module>> modules_;
  mutable std::unordered_map<const std::type_info*, Module*> moduleOfType_;

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> keptRoots_;
  TypeIndex types_;
  std::vector<std::shared_ptr<Object>> graveyard_;

  std::vector<Behaviour*> dispatch_;
  std::size_t dispatchHoles_ = 0;
  // The live behaviours again for each moment called every frame or step, less those found to do
  // nothing then: hundreds of coins and markers have no frame work, and walking them costs.
  std::array<std::vector<Behaviour*>, Behaviour::kMoments> moments_;
  std::array<std::size_t, Behaviour::kMoments> momentHoles_{};
  std::vector<std::weak_ptr<Object>> pendingStarts_;

  struct PendingDestroy {
    std::weak_ptr<Object> target;
    double due;
  };
  std::vector<PendingDestroy> destroys_;

  Scheduler scheduler_{*this};

  int buildDepth_ = 0;
  std::vector<GameObject*> built_;

  SceneInfo activeScene_;
  bool syncLoadPending_ = false;
  SceneInfo syncLoad_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

  double realtime_ = 0, lastReal_ = 0;
  double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, accumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maxPhysicsDelta_ = 1.0f / 3.0f;
  float timeScale_ = 1.0f;
  unsigned long frameCount_ = 0;
  std::uint64_t physicsStepCount_ = 0;
  bool inPhysics_ = false;
  int targetFrameRate_ = -1;
  bool quit_ = false;
  FrameStats stats_;
  Engine* previous_ = nullptr;
};

// Shorthands on the current engine.
GameObject& createObject(std::string name, Transform* parent = nullptr);
GameObject* instantiate(const Template& t, Vec3 position, const Quat& rotation, Transform* parent = nullptr);
GameObject* instantiate(const Template& t, Transform* parent = nullptr);
void destroy(GameObject* object, float delay = 0.0f);
void destroy(Component* component, float delay = 0.0f);
void destroy(const Ref<GameObject>& object, float delay = 0.0f);
void destroyImmediate(GameObject* object);
void keepAcrossLoads(GameObject* object);

template <class T>
std::vector<T*> Engine::objectsOfType(bool includeInactive, bool inHierarchyOrder) {
  std::vector<T*> out;
  types_.forEach<T>([&](T& c) {
    const GameObject& o = static_cast<const Component&>(c).gameObject();
    if (!o.isDestroyed() && (includeInactive || o.activeInHierarchy())) out.push_back(&c);
  });
  if (out.size() < 2 || !inHierarchyOrder) return out;
  std::vector<std::pair<std::vector<std::size_t>, T*>> keyed;
  keyed.reserve(out.size());
  for (T* c : out) keyed.emplace_back(hierarchyKey(*c), c);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
  return out;
}

template <class T>
T* findObjectOfType(bool includeInactive = false) {
  std::vector<T*> all = Engine::current().objectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  return Engine::current().objectsOfType<T>(includeInactive);
}

}  // namespace engine
