#pragma once
// On a camera that stands beside its truck (the finish and coin shots): as it is switched on it takes
// the first of its mirrored places (the other side, then the other end of the truck) from which the
// truck is in plain sight, so a truck that stops by a wall or against the end of the track is not
// filmed over or through it.
#include <optional>

#include "engine/core/Engine.h"

class ClearViewCamera : public engine::Behaviour {
 public:
  // Heights above the truck's origin that must all be seen: its wheels and its roof.
  float lowSight = 0.6f;
  float highSight = 1.6f;
  float cameraRadius = 0.4f;

  void onEnable() override;

 private:
  std::optional<engine::Vec3> designed_;  // the offset it was given, preferred each time
};
