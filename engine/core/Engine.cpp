/*
 * Runs the main loop and tears down objects and modules. frame() reads the clock once, works out
 * game and real time from it, then goes through starts, physics steps, frame moments, scheduled
 * calls, routines and rendering; due destroys and scene loads wait until after that. A new engine
 * becomes the current one and its destructor puts the previous one back, so nested engines must go
 * in reverse order of creation.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

std::filesystem::path defaultDataDir() {
  // A variable that is set but empty counts as unset.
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
  scheduler_.clear();
  for (auto* list : {&roots_, &keptRoots_})
    for (GameObject* r : std::vector<GameObject*>(*list)) destroyNow(*r);
  graveyard_.clear();
  objects_.clear();
  // In order; a module going away must not be found by the others while it goes.
  for (auto& m : modules_) {
    // Moved out first, which leaves null in modules_, and the module is destroyed at the end of
    // this loop body, after the type map has been emptied.
    std::unique_ptr<Module> going = std::move(m);
    moduleOfType_.clear();
  }
  modules_.clear();
  moduleOfType_.clear();
  g_current = previous_;
  // The stores are shared by nested engines, so they stay open until the outermost one goes.
  if (!g_current) {
    Settings::close();
    Analytics::close();
    Log::openFile({});
  }
}

// Ends the process when there is no engine; code that may run without one must ask hasCurrent()
// first.
Engine& Engine::current() {
  if (!g_current) {
    Log::error("No engine is running");
    std::abort();
  }
  return *g_current;
}
bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::logException(const char* what) { Log::error(std::string("Exception in game code: ") + what); }

// ---- the frame -----------------------------------------------------------------------------------

void Engine::setTimeScale(float s) {
  // Written as a negated comparison so that NaN fails it too.
  if (!(s >= 0.0f) || !std::isfinite(s)) {
    Log::warning("Time scale must be a finite value of 0 or more");
    return;
  }
  timeScale_ = s;
}

void Engine::setMaximumPhysicsDeltaTime(float s) {
  // With a cap below one step the accumulator could not reach a step, and physics would stand
  // still.
  if (!std::isfinite(s) || s < fixedDeltaTime_) {
    Log::warning("The maximum physics time of a frame must be finite and at least one step");
    return;
  }
  maxPhysicsDelta_ = s;
}

// As dispatch(), over one moment's list; a behaviour that reaches the moment's empty default leaves it.
template <class F>
void Engine::dispatchMoment(Behaviour::Moment m, F&& f) {
  auto& list = moments_[m];
  // The count is taken up front, so behaviours added during the walk wait for the next one.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->started_) continue;
    guarded(b, f);
    if ((b->emptyMoments_ & (1u << m)) && list[i] == b) {
      // Nulled rather than erased, since erasing would shift the entries behind it during the
      // walk. The slot is compared again because the callback may have changed it.
      list[i] = nullptr;
      ++momentHoles_[m];
    }
  }
}

void Engine::frame() {
  double now = clock_->now();
  // A frame that took 2 s counts as a third of a second, so a long stall does not become one huge
  // step; a clock running backwards counts as 0.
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
  runPhysicsSteps();
  dispatchMoment(Behaviour::kFrameMoment, [](Behaviour& b) { b.onFrame(); });
  scheduler_.runCalls();
  scheduler_.runRoutines(WaitKind::NextFrame);
  dispatchMoment(Behaviour::kAfterFrameMoment, [](Behaviour& b) { b.onAfterFrame(); });
  for (auto& m : modules_) m->render();
  scheduler_.runRoutines(WaitKind::EndOfFrame);
  runDueDestroys(false);
  runSceneLoads();
  graveyard_.clear();
  for (auto& m : modules_) m->endFrame();
  ++stats_.frames;
}

// The physics steps that the frame's game time has made due.
void Engine::runPhysicsSteps() {
  accumulator_ += deltaTime_;
  if (accumulator_ > maxPhysicsDelta_) {
    // With a cap of 0.1 and 0.25 s due, 0.15 s is added to the clock without being simulated.
    fixedTime_ += accumulator_ - maxPhysicsDelta_;  // the physics clock keeps pace with the game clock
    accumulator_ = maxPhysicsDelta_;
  }
  // With a step of 0.02, 0.05 s runs two steps and carries 0.01 over. The small tolerance keeps
  // rounding from putting off a step that is due; it can leave a tiny negative rest, which is set
  // to 0 after the loop.
  while (accumulator_ >= fixedDeltaTime_ - 1e-7) {
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++physicsStepCount_;
    ++stats_.physicsSteps;
    // Repeated before each step because dispatchMoment() skips behaviours that have not started,
    // such as ones made in the step before.
    runPendingStarts();
    inPhysics_ = true;
    dispatchMoment(Behaviour::kPhysicsMoment, [](Behaviour& b) { b.onPhysicsStep(); });
    for (auto& m : modules_) m->physicsStep(fixedDeltaTime_);
    scheduler_.runRoutines(WaitKind::NextPhysicsStep);
    inPhysics_ = false;
  }
  if (accumulator_ < 0) accumulator_ = 0;
}

// Behaviours hear of a pause or resume before the modules do.
void Engine::notifyPause(bool paused) {
  dispatch([paused](Behaviour& b) { paused ? b.onPause() : b.onResume(); });
  for (auto& m : modules_) m->applicationPause(paused);
}

void Engine::notifyQuit() {
  dispatch([](Behaviour& b) { b.onQuit(); });
}

}  // namespace engine
