#pragma once
// On a camera that stands beside its truck (the finish and coin shots): as it is switched on it takes
// the first of its mirrored places (the other side, then the other end of the truck) that stands on the
// truck's side of any wall with the truck in plain sight, so a truck that stops by a wall or against the
// end of the track is not filmed over or through it. If the truck rolls on until a wall hides it, the
// camera cuts to another place.
#include <optional>

#include "engine/core/Engine.h"

namespace engine {
class VirtualCamera;
}

class ClearViewCamera : public engine::Behaviour {
 public:
  // Heights above the truck's origin that must all be seen: its wheels and its roof.
  float lowSight = 0.6f;
  float highSight = 1.6f;
  float cameraRadius = 0.4f;
  float hiddenTime = 0.3f;  // seconds the truck stays hidden before the camera moves

  void onEnable() override;
  void onFrame() override;

  // How much of the way from the truck to a camera at `offset` (in the truck's heading) is clear: 1 when
  // all of it is; the level line out to below the camera counts only with `behindWalls`.
  float clearShare(const engine::Transform& truck, engine::Vec3 offset, bool behindWalls) const;

 private:
  void choosePlace(engine::VirtualCamera& cam);

  std::optional<engine::Vec3> designed_;  // the offset it was given, preferred each time
  float hidden_ = 0.0f;
};
