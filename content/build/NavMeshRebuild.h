#pragma once
// On a level's root: rebuilds the navigation mesh once the level is switched on, since the race
// manager switches the live track on only after the scene has loaded. The tiles are made over the
// intro's first frames; the driver asks for the mesh only once the race is on.
#include "engine/core/Engine.h"

namespace content {

class NavMeshRebuild : public engine::Behaviour {
 public:
  // At start its children's colliders are live, unlike at enable.
  void onStart() override;
};

}  // namespace content
