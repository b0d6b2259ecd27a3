#pragma once
// Shows a truck's suspension working: an axle beam between each pair of wheels and a shock from the
// body down to each wheel, stretched each frame to where the wheels have gone.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace content::trucks {

class SuspensionRig : public engine::Behaviour {
 public:
  // Wheels in the vehicle's order (front left, front right, rear left, rear right).
  std::array<engine::Ref<engine::Transform>, 4> wheels;
  // Where each shock meets the body, in the truck's frame.
  std::array<engine::Vec3, 4> mounts{};
  std::array<engine::Ref<engine::Transform>, 4> shocks;
  std::array<engine::Ref<engine::Transform>, 2> axles;  // front, rear

  void onAfterFrame() override;
  // Places the links now (the engine does it after every frame).
  void follow();
};

}  // namespace content::trucks
