#pragma once
// Routines and calls by name: what waits, and when it runs. The engine runs each kind of wait in its
// moment of the frame; the scheduler reads the clocks from the engine that owns it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Engine;
class Object;

class Scheduler {
 public:
  explicit Scheduler(const Engine& engine) : engine_(engine) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Routines: started synchronously to their first wait, then owned by `owner`.
  RoutineHandle startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(RoutineHandle h);
  void stopRoutinesOf(Behaviour& owner);
  bool isRoutineRunning(RoutineHandle h) const;
  RoutineTask* task(RoutineHandle h) const;
  RoutineTask* currentTask() const { return currentTask_; }
  // The wait kind being resumed now (None outside a pass).
  WaitKind routinePass() const { return routinePass_; }
  // Resumes every routine whose wait of this kind is over.
  void runRoutines(WaitKind pass);
  // Drops every routine without resuming it (the engine going away).
  void clear();

  // Calls by name, in game time; period < 0 calls once.
  void scheduleCall(Behaviour& owner, std::string_view name, float first, float period);
  void cancelCall(Behaviour& owner, std::string_view name, bool all);
  bool isCallPending(const Behaviour& owner, std::string_view name, bool any) const;
  void runCalls();

 private:
  bool waitIsOver(RoutineTask& t, WaitKind pass);
  void resume(RoutineTask& t);
  void finishTask(RoutineTask& t);
  void dropFinished();

  const Engine& engine_;

  std::vector<std::unique_ptr<RoutineTask>> tasks_;  // in start order, so ids are sorted
  RoutineHandle lastRoutine_ = 0;
  RoutineTask* currentTask_ = nullptr;
  WaitKind routinePass_ = WaitKind::None;

  struct Call {
    std::weak_ptr<Object> owner;
    Behaviour* behaviour;
    std::string name;
    double due;
    float period;  // < 0: once
    bool cancelled = false;
  };
  std::vector<Call> calls_;
};

}  // namespace engine
