/*
 * Runs coroutines through their waits and named method calls at their due times, both on behalf of
 * a Behaviour. A routine runs at once to its first wait; later passes of runRoutines test each
 * waiting task and resume those whose wait is over. Stopping or finishing only marks a task dead,
 * and its frame is freed after a pass, when no routine is on the stack. Named calls follow the
 * same pattern: they are marked cancelled first and erased at the end of runCalls.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Scheduler::~Scheduler() { clear(); }

// No routine may be running here, since destroying a coroutine that is not suspended is undefined.
void Scheduler::clear() {
  for (auto& t : tasks_)
    if (t->handle) t->handle.destroy();
  tasks_.clear();
  calls_.clear();
}

// ---- routines ------------------------------------------------------------------------------------

RoutineHandle Scheduler::startRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (owner.isDestroyed()) {
    Log::error("A routine cannot be started on a destroyed behaviour");
    return 0;
  }
  GameObject* object = owner.owner_;
  if (!object || !object->isLive() || !object->activeInHierarchy()) {
    Log::error("A routine cannot be started: the object '" + (object ? object->name : "") + "' is inactive");
    return 0;
  }
  auto t = std::make_unique<RoutineTask>();
  t->id = ++lastRoutine_;
  t->owner = &owner;
  t->ownerAlive = owner.weak_from_this();
  t->handle = routine.release();
  t->handle.promise().task = t.get();
  // The reference survives growth of tasks_, because the vector moves the unique_ptr and not the
  // task it points to.
  RoutineTask& ref = *t;
  tasks_.push_back(std::move(t));
  // Counted before the first resume, because the routine may end inside it and finishTask then
  // counts down.
  ++owner.routineCount_;
  resume(ref);
  return ref.id;
}

RoutineTask* Scheduler::task(RoutineHandle h) const {
  if (h == 0) return nullptr;
  // Binary search works because ids only grow and removal keeps the order. A dead task is still
  // found until dropFinished frees it.
  auto it = std::lower_bound(tasks_.begin(), tasks_.end(), h, [](const auto& t, RoutineHandle v) { return t->id < v; });
  return it != tasks_.end() && (*it)->id == h ? it->get() : nullptr;
}

bool Scheduler::isRoutineRunning(RoutineHandle h) const {
  RoutineTask* t = task(h);
  return t && !t->dead;
}

void Scheduler::finishTask(RoutineTask& t) {
  // A second call does nothing, so routineCount_ drops once per routine.
  if (t.dead) return;
  t.dead = true;
  if (t.owner && !t.ownerAlive.expired()) --t.owner->routineCount_;
}

void Scheduler::stopRoutine(RoutineHandle h) {
  // Only marks the task, which lets a routine stop itself while its frame is still executing.
  if (RoutineTask* t = task(h)) finishTask(*t);
}

void Scheduler::stopRoutinesOf(Behaviour& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner && !t->dead) finishTask(*t);
  owner.routineCount_ = 0;
}

void Scheduler::resume(RoutineTask& t) {
  // Resumes can nest, when a routine starts another or a child wakes its parent, so the outer task
  // is put back afterwards.
  RoutineTask* prev = currentTask_;
  currentTask_ = &t;
  t.running = true;
  t.wait = WaitKind::None;
  t.handle.resume();
  t.running = false;
  currentTask_ = prev;
  // A parent waiting for this routine goes on at once: if task 3 waits with child 5, the end of 5
  // resumes 3 in the same call. A child that was stopped is already dead and skips this; its
  // parent is released by a later NextFrame pass.
  if (t.handle.done() && !t.dead) {
    finishTask(t);
    if (RoutineTask* p = task(t.parent); p && !p->dead && p->wait == WaitKind::Routine && p->child == t.id) {
      p->child = 0;
      resume(*p);
    }
  }
}

bool Scheduler::waitIsOver(RoutineTask& t, WaitKind pass) {
  const bool frame = pass == WaitKind::NextFrame;
  switch (t.wait) {
    case WaitKind::Seconds: return frame && engine_.timeExact() >= t.until;
    case WaitKind::RealSeconds: return frame && engine_.realtime() >= t.until;
    // With t.frame at 10 the wait ends in frame 11, whereas the end-of-frame case below accepts
    // frame 10 itself.
    case WaitKind::NextFrame: return frame && engine_.frameCount() > t.frame;
    case WaitKind::Until:
      // An empty predicate counts as met on the first frame pass.
      if (!frame || !t.predicate) return frame;
      try {
        return t.predicate();
      } catch (const std::exception& e) {
        Log::error(std::string("Exception in a routine's wait condition; the routine ends: ") + e.what());
      } catch (...) {
        Log::error("Exception in a routine's wait condition; the routine ends");
      }
      finishTask(t);
      return false;
    case WaitKind::Load: return frame && (!t.load || t.load->isDone());
    case WaitKind::Routine: return frame && !isRoutineRunning(t.child);
    case WaitKind::EndOfFrame: return pass == WaitKind::EndOfFrame && engine_.frameCount() >= t.frame;
    case WaitKind::NextPhysicsStep: return pass == WaitKind::NextPhysicsStep && engine_.physicsStepCount() > t.frame;
    case WaitKind::None: break;
  }
  return false;
}

void Scheduler::runRoutines(WaitKind pass) {
  routinePass_ = pass;
  // Goes by index and rereads the size, because a resumed routine may start others and make the
  // vector reallocate.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.dead || t.running) continue;
    // The expired test must come first, as t.owner dangles once the object is gone. An inactive
    // object ends its routines rather than pausing them.
    if (t.ownerAlive.expired() || t.owner->isDestroyed() || !t.owner->gameObject().activeInHierarchy()) {
      finishTask(t);
      continue;
    }
    if (waitIsOver(t, pass)) resume(t);
  }
  routinePass_ = WaitKind::None;
  if (currentTask_ == nullptr) dropFinished();
}

// Frees finished routines, except those on the stack (a pass run from inside a routine).
void Scheduler::dropFinished() {
  // The partition is stable so that ids stay sorted for the search in task().
  auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) { return !(t->dead && !t->running); });
  for (auto it = keep; it != tasks_.end(); ++it)
    if ((*it)->handle) (*it)->handle.destroy();
  tasks_.erase(keep, tasks_.end());
}

// ---- calls by name -------------------------------------------------------------------------------

void Scheduler::scheduleCall(Behaviour& owner, std::string_view name, float first, float period) {
  if (owner.isDestroyed()) return;
  if (!owner.hasCall(name)) {
    Log::error("Trying to call method '" + std::string(name) + "' which does not exist on " +
               (owner.owner_ ? owner.owner_->name : std::string("?")));
    return;
  }
  calls_.push_back({owner.weak_from_this(), &owner, std::string(name), engine_.timeExact() + std::max(0.0f, first), period});
}

void Scheduler::cancelCall(Behaviour& owner, std::string_view name, bool all) {
  // Marks instead of erasing, so a call may cancel itself or others while runCalls walks the list.
  for (auto& c : calls_)
    if (c.behaviour == &owner && (all || c.name == name)) c.cancelled = true;
}

bool Scheduler::isCallPending(const Behaviour& owner, std::string_view name, bool any) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.behaviour == &owner && !c.owner.expired() && (any || c.name == name);
  });
}

void Scheduler::runCalls() {
  const double now = engine_.timeExact();
  // The count is fixed up front, so calls scheduled by a running call wait for the next runCalls.
  const std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled) continue;
    auto owner = calls_[i].owner.lock();
    if (!owner || owner->isDestroyed()) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].due > now) continue;
    Behaviour* b = calls_[i].behaviour;
    // Copied because the called method may schedule more calls and move the vector's elements.
    std::string name = calls_[i].name;
    // The next due time builds on the last one, not on now, and a call runs at most once per pass.
    // With period 0.5, due 1.0 and now 2.2, this pass sets due to 1.5 and the following passes
    // catch up.
    if (calls_[i].period > 0.0f)
      calls_[i].due += calls_[i].period;
    else
      calls_[i].cancelled = true;
    Engine::guarded(b, [&](Behaviour& x) { x.callByName(name); });
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
