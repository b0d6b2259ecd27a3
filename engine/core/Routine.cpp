/*
 * Connects coroutines to the scheduler. Each wait's await_suspend writes into the current
 * RoutineTask what it waits for, and the coroutine then stays suspended until it is resumed from
 * outside. Awaiting a Routine starts it as a child task and links the two by id. A task must be
 * attached to the promise before the first co_await.
 */
#include "engine/core/Routine.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Staying suspended at the end keeps the frame alive for whoever holds the handle to destroy;
// otherwise it would free itself and a later destroy would hit freed memory.
std::suspend_always Routine::promise_type::final_suspend() noexcept { return {}; }

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception only to find its type. It is logged and goes no further, so
    // the routine simply ends.
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("Exception in a routine: ") + e.what());
  } catch (...) {
    Log::error("Exception in a routine");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // Frees the frame held so far before taking over the other, which is then emptied so that only
    // one owner destroys it.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  RoutineTask* pt = parent.promise().task;
  Scheduler& s = Engine::current().scheduler();
  // The child gets the parent's owner and takes over this coroutine. It may run, and even finish,
  // before the call returns, so the parent's wait is filled in only afterwards.
  RoutineHandle child = s.startRoutine(*pt->owner, std::move(*this));
  RoutineTask* ct = s.task(child);
  // Returning false resumes the parent at once; suspending it here would leave it waiting for a
  // child that is already gone.
  if (!ct || ct->dead) return false;  // ended synchronously: carry on
  ct->parent = pt->id;
  pt->wait = WaitKind::Routine;
  pt->child = child;
  return true;
}

namespace {
RoutineTask& taskOf(Routine::Handle h) { return *h.promise().task; }

// A wait that could never end (or never be reached) is taken as no wait.
bool endlessWait(double seconds, const char* kind) {
  // Infinity and NaN both count as endless. True makes await_ready skip the suspension, so no such
  // deadline is stored.
  if (std::isfinite(seconds)) return false;
  Log::warning(fmt::format("A routine waited {}({}); a wait that is not finite ends at once", kind, seconds));
  return true;
}
}  // namespace

bool Seconds::await_ready() const { return endlessWait(seconds, "Seconds"); }
bool RealSeconds::await_ready() const { return endlessWait(seconds, "RealSeconds"); }
void Seconds::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::Seconds;
  // The deadline is on the engine's game clock, whereas RealSeconds uses the real-time clock; the
  // two must not be compared.
  t.until = Engine::current().timeExact() + seconds;
}
void RealSeconds::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::RealSeconds;
  t.until = Engine::current().realtime() + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::NextFrame;
  t.frame = Engine::current().frameCount();
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  Engine& e = Engine::current();
  t.wait = WaitKind::EndOfFrame;
  // A wait begun during the end-of-frame pass is stamped for the next frame: in frame 10 it gets
  // 11, but 10 if begun earlier in that frame. Without this, a loop on EndOfFrame could run again
  // within the same pass.
  t.frame = e.frameCount() + (e.scheduler().routinePass() == WaitKind::EndOfFrame ? 1 : 0);
}
void NextPhysicsStep::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::NextPhysicsStep;
  t.frame = Engine::current().physicsStepCount();
}
void Until::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::Until;
  // Reached when the first check in await_ready was false, or when the predicate is empty.
  t.predicate = predicate;
}
// If the routine is not running any more, there is nothing to wait for and the caller goes
// straight on.
bool WaitRoutine::await_ready() const { return !Engine::current().scheduler().isRoutineRunning(routine); }
void WaitRoutine::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::Routine;
  t.child = routine;
}
void WaitLoad::await_suspend(Routine::Handle h) const {
  auto& t = taskOf(h);
  t.wait = WaitKind::Load;
  // The task shares ownership of the load, keeping it alive during the wait.
  t.load = load;
}

}  // namespace engine
