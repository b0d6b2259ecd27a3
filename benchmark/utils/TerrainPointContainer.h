#pragma once
// The dolly points of the benchmark terrain, in flight order.
#include <vector>

#include "engine/core/Engine.h"

class TerrainPointContainer : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> Points;
};
