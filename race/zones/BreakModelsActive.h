#pragma once
// A prop beside the track that breaks into pieces when the player's truck hits it.
#include <vector>

#include "engine/core/Engine.h"

class BreakModelsActive : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> modelActive;   // the pieces to show
  std::vector<engine::Ref<engine::GameObject>> modelDisable;  // the intact model to hide

  void onCollisionEnter(engine::Collision& collision) override;
  engine::Routine C_DestroyObject();
};
