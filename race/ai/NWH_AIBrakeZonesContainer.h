#pragma once
// Holds the scene's brake-zone objects and keeps them out of the driver's obstacle rays.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class NWH_AIBrakeZonesContainer : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> brakeZones;

  void onWake() override;
  void onEditorDraw() override;
};
