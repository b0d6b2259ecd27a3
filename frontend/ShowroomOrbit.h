#pragma once
// Lets the orbit camera turn the garage's truck camera: the orbit's angles and distance become the
// follow offset of the virtual camera that shows the truck, so a drag turns the view round the truck
// while the camera brain keeps its blends. A press that starts on a menu widget turns nothing, and
// left alone the view turns slowly, as on a turntable.
#include "engine/core/Engine.h"

namespace engine {
class OrbitCamera;
class VirtualCamera;
}  // namespace engine

class ShowroomOrbit : public engine::Behaviour {
 public:
  engine::Ref<engine::OrbitCamera> orbit;
  engine::Ref<engine::VirtualCamera> vcam;
  float idleDegreesPerSecond = 6.0f;
  float lift = 0.6f;  // the view sits this much above the orbit's sphere

  // Runs before the orbit camera's own frame (it is added first), so a press on the menus never
  // reaches the orbit; the offset follows the orbit a frame behind.
  void onFrame() override;

 private:
  bool pressOnMenu_ = false;
};
