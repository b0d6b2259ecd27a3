#pragma once
// One ray-cast wheel: a suspension spring along the vehicle's down axis from this object's position,
// and a tyre that grips within a friction circle. The VehicleController drives it each physics step.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class WheelController final : public Component {
 public:
  // Set-up (scene values).
  float radius = 0.55f;            // m
  float suspensionLength = 0.4f;   // travel below the mount, m
  float spring = 45000.0f;         // N/m
  float damper = 4500.0f;          // N per m/s
  float grip = 1.3f;               // friction coefficient of the tyre
  Ref<GameObject> visual;          // optional: the tyre mesh, moved with the suspension and spun

  // State, updated by the controller every physics step.
  bool grounded() const { return grounded_; }
  float compression() const { return compression_; }  // 0 (extended) .. suspensionLength
  Vec3 hitPoint() const { return hitPoint_; }
  Vec3 hitNormal() const { return hitNormal_; }
  float load() const { return load_; }        // N pressing the tyre down
  float steerAngle() const { return steer_; }  // degrees, positive right
  float spinAngle() const { return spin_; }    // degrees rolled
  float rpm() const { return rpm_; }

 private:
  friend class VehicleController;
  bool grounded_ = false;
  float compression_ = 0.0f;
  Vec3 hitPoint_{0.0f}, hitNormal_{0.0f, 1.0f, 0.0f};
  float load_ = 0.0f;
  float steer_ = 0.0f;
  float spin_ = 0.0f;
  float rpm_ = 0.0f;
};

}  // namespace engine
