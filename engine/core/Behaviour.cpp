/*
 * Hands a behaviour's routines and timed calls to the current engine's scheduler, passing the
 * behaviour along as their owner. Timed calls travel as names, which calls_ maps to the functions
 * stored by registerCall(). Enabling goes through the engine of the behaviour's own object
 * instead.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Behaviour::setEnabled(bool on) { gameObject().engine().setEnabled(*this, on); }

bool Behaviour::isActiveAndEnabled() const {
  // Tested left to right, so a destroyed behaviour does not reach for its object.
  return enabled_ && !isDestroyed() && gameObject().activeInHierarchy();
}

namespace {
Scheduler& scheduler() { return Engine::current().scheduler(); }
}  // namespace

RoutineHandle Behaviour::startRoutine(Routine routine) { return scheduler().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineHandle handle) {
  RoutineTask* t = scheduler().task(handle);
  // A handle with no task, or one whose routine belongs to another behaviour, is ignored.
  if (t && t->owner == this) scheduler().stopRoutine(handle);
}
void Behaviour::stopAllRoutines() { scheduler().stopRoutinesOf(*this); }
bool Behaviour::isRoutineRunning(RoutineHandle handle) const { return scheduler().isRoutineRunning(handle); }

// Registering a name again replaces the earlier function.
void Behaviour::registerCall(std::string name, std::function<void()> fn) { calls_[std::move(name)] = std::move(fn); }
bool Behaviour::hasCall(std::string_view name) const { return calls_.find(std::string(name)) != calls_.end(); }

bool Behaviour::callByName(std::string_view name) {
  auto it = calls_.find(std::string(name));
  if (it == calls_.end()) {
    Log::error("Trying to call method '" + std::string(name) + "' which does not exist");
    return false;
  }
  it->second();
  return true;
}

void Behaviour::callLater(std::string_view name, float seconds) { scheduler().scheduleCall(*this, name, seconds, -1.0f); }
void Behaviour::callRepeating(std::string_view name, float first, float period) {
  if (period <= 0.0f) {
    Log::warning("callRepeating: the period must be above 0; calling once");
    // A negative period means a single call, the same value callLater() passes.
    period = -1.0f;
  }
  scheduler().scheduleCall(*this, name, first, period);
}
void Behaviour::cancelCall(std::string_view name) { scheduler().cancelCall(*this, name, false); }
// The true flag asks for every call of this behaviour, so the name does not matter.
void Behaviour::cancelAllCalls() { scheduler().cancelCall(*this, {}, true); }
bool Behaviour::isCallPending(std::string_view name) const { return scheduler().isCallPending(*this, name, false); }
bool Behaviour::isCallPending() const { return scheduler().isCallPending(*this, {}, true); }

}  // namespace engine
