#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with an enabled flag and the engine moments. Moments are called in the order the
// engine documents: wake, enable, start, physics step, frame, after frame, disable.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void onWake() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onDisable() {}
  // Reaching one of these three empty ones tells the engine that this behaviour does nothing at
  // that moment, and it stops calling it then; so an override never calls them.
  virtual void onFrame() { emptyMoments_ |= 1u << kFrameMoment; }
  virtual void onAfterFrame() { emptyMoments_ |= 1u << kAfterFrameMoment; }
  virtual void onPhysicsStep() { emptyMoments_ |= 1u << kPhysicsMoment; }
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collision&) {}
  virtual void onCollisionExit(Collision&) {}
  virtual void onPause() {}
  virtual void onResume() {}
  virtual void onQuit() {}
  virtual void onEditorDraw() {}

  // Runs the routine synchronously to its first wait; it then belongs to this behaviour.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineHandle handle) const;

  // Calls by name in game time. Names are registered by each class with registerCall.
  void callLater(std::string_view name, float seconds);
  void callRepeating(std::string_view name, float first, float period);
  void cancelCall(std::string_view name);
  void cancelAllCalls();
  bool isCallPending(std::string_view name) const;
  bool isCallPending() const;
  // Runs a registered method now; false (and a logged error) when there is none of that name.
  bool callByName(std::string_view name);
  bool hasCall(std::string_view name) const;

  bool hasStarted() const { return started_; }

 protected:
  void registerCall(std::string name, std::function<void()> fn);

 private:
  friend class Engine;
  friend class Scheduler;
  bool enabled_ = true;
  bool started_ = false;
  // The moments called every frame or step, each walking a list of its own.
  enum Moment : std::uint8_t { kFrameMoment, kAfterFrameMoment, kPhysicsMoment, kMoments };
  bool onList_ = false;  // in the engine's dispatch list
  std::size_t dispatchIndex_ = 0;
  std::array<std::size_t, kMoments> momentIndex_{};  // where it stands on each moment's list
  std::uint8_t emptyMoments_ = 0;                     // the moments found to do nothing
  int routineCount_ = 0;
  std::unordered_map<std::string, std::function<void()>> calls_;
};

}  // namespace engine
