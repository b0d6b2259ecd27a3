#pragma once
// Sets off firework effects at set places when the player's truck passes.
#include <vector>

#include "engine/core/Engine.h"

class FireWorksTrigger : public engine::Behaviour {
 public:
  std::vector<engine::Template> FireWorkEffect;
  std::vector<engine::Ref<engine::GameObject>> FirePos;
  float destroyTimee = 15.0f;

  void onTriggerEnter(engine::Collider& other) override;
};
