#pragma once
// Where the opponent arrives in an intro: it is held there, and the cutscene's cameras and dummy
// truck give way to the live hinge-joint player truck.
#include "engine/core/Engine.h"

class TruckDispatcher : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> playerTruck;
  engine::Ref<engine::GameObject> playerDummy;
  engine::Ref<engine::GameObject> cutSceneCam;
  engine::Ref<engine::GameObject> playerFollowCutsceneCam;
  engine::Ref<engine::GameObject> gameplayCam;
  engine::Ref<engine::GameObject> gameplayCanvas;
  engine::Ref<engine::GameObject> notifyCanvas;
  engine::Ref<engine::GameObject> truckRampModel;

  void onTriggerEnter(engine::Collider& other) override;
  engine::Routine ReadyTruckToRace();
};
