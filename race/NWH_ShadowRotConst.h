#pragma once
// Keeps a truck's flat shadow level with the ground and turned to the truck's heading.
#include "engine/core/Engine.h"

class NWH_ShadowRotConst : public engine::Behaviour {
 public:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Ref<engine::GameObject> root;
};
