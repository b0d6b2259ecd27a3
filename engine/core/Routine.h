#pragma once
// Routines: resumable sequences on C++20 coroutines, run by the engine's frame loop.
//   Routine intro() { co_await Seconds(2); ...; co_await NextFrame(); }
//   startRoutine(intro());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncLoad;
class Behaviour;

using RoutineHandle = std::uint64_t;  // 0 is no routine

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, NextPhysicsStep, Until, Routine, Load };

struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept;
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine starts it nested (owned by the same behaviour) and resumes when it ends.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

struct RoutineTask {
  RoutineHandle id = 0;
  Behaviour* owner = nullptr;
  std::weak_ptr<void> ownerAlive;
  Routine::Handle handle;
  WaitKind wait = WaitKind::None;
  double until = 0;              // Seconds / RealSeconds
  std::uint64_t frame = 0;       // NextFrame / EndOfFrame / NextPhysicsStep stamp
  std::function<bool()> predicate;
  RoutineHandle child = 0;       // WaitKind::Routine
  std::shared_ptr<AsyncLoad> load;
  RoutineHandle parent = 0;      // resumed when this one ends
  bool dead = false;
  bool running = false;
};

// Waits. Each sets what the current routine waits for and suspends it.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
// A wait of a time that is not finite ends at once, with a warning.
struct Seconds : WaitBase {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
};
struct RealSeconds : WaitBase {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
};
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct NextPhysicsStep : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct Until : WaitBase {
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const;
};
// Waits for a routine that is already running.
struct WaitRoutine : WaitBase {
  explicit WaitRoutine(RoutineHandle r) : routine(r) {}
  RoutineHandle routine;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
};

}  // namespace engine
