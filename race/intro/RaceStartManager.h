#pragma once
// Ends an intro whose truck arrives at a trigger: freezes it, cuts to a celebration, removes the
// carrier and the intro truck and switches the race manager's object on.
#include "engine/core/Engine.h"

class RaceStartManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> gameManagerGO;
  engine::Ref<engine::GameObject> gettingReadyPanel;
  engine::Ref<engine::GameObject> raceStartAnimPanel;
  engine::Ref<engine::GameObject> playerFollowCam;
  engine::Ref<engine::GameObject> celebrationCam;
  engine::Ref<engine::GameObject> gameplayCanvas;
  engine::Ref<engine::GameObject> truckCarrer;
  engine::Ref<engine::GameObject> mainGameplayCam;
  engine::Ref<engine::GameObject> celebrationSystem;
  engine::Ref<engine::GameObject> arrow;

  void onTriggerEnter(engine::Collider& other) override;
  engine::Routine ReadyTruckToRace(engine::Ref<engine::GameObject> entered);
};
