#pragma once
// The finish trigger: the first truck through decides the race.
#include "engine/core/Engine.h"

class endpoint : public engine::Behaviour {
 public:
  // Set by the first truck through any finish trigger; cleared when a finish trigger starts.
  static bool isLevelComplete;

  endpoint();
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;

  void ActivePlayerEndCam();
  void ActiveEndCam();
  void StopAI();
};
