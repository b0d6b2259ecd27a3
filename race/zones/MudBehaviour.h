#pragma once
// A trigger zone on the track: mud (heavy drag, spray, muddy tyres that clean again), the flight
// corridor of a ramp, or a boundary strip along a wall (both steady a fast truck against spinning).
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

class MudBehaviour : public engine::Behaviour {
 public:
  enum class BehaviourType { Mud = 0, Ramp = 1, Boundary = 2 };

  BehaviourType behaviour = BehaviourType::Mud;
  std::vector<engine::Ref<engine::MeshRenderer>> truckMudTires;
  bool dirtyTires = false;
  bool cleanTires = false;
  float dirtyTransitionTime = 2.0f;
  float cleanTransitionTime = 3.0f;

  void onFrame() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  float dirtyProgress() const { return dirtyTransitionProgress; }
  float cleanProgress() const { return cleanTransitionProgress; }

 private:
  // One step of a tyre blend; true once it has reached its end.
  bool blendStep(float& progress, float transitionTime, bool towardsDirty);
  void takeTruckTyres();

  float dirtyTransitionProgress = 0.0f;
  float cleanTransitionProgress = 0.0f;
};
