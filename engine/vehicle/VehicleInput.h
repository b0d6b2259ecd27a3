#pragma once
// The vehicle's input handler. With the automatic-input flag on it reads its source every physics
// step (the player's axes, or nothing for computer-driven trucks); with it off, code writes the values.
// Switched off, it feeds nothing to the vehicle.
#include "engine/core/Behaviour.h"

namespace engine {

enum class VehicleInputSource { Player, None };

class VehicleInput final : public Behaviour {
 public:
  explicit VehicleInput(VehicleInputSource source = VehicleInputSource::Player) : source_(source) {}

  VehicleInputSource source() const { return source_; }
  void setSource(VehicleInputSource s) { source_ = s; }
  bool autoInput() const { return autoInput_; }
  void setAutoInput(bool on) { autoInput_ = on; }

  // 0..1, -1..1 (positive right), 0..1, 0..1; out-of-range writes are clamped, NaN ignored.
  float throttle() const { return throttle_; }
  void setThrottle(float v);
  float steering() const { return steering_; }
  void setSteering(float v);
  float brakes() const { return brakes_; }
  void setBrakes(float v);
  float handbrake() const { return handbrake_; }
  void setHandbrake(float v);

  // Reads the source when the automatic-input flag is on (the controller calls this each step).
  void poll();

 private:
  VehicleInputSource source_;
  bool autoInput_ = true;
  float throttle_ = 0.0f, steering_ = 0.0f, brakes_ = 0.0f, handbrake_ = 0.0f;
};

}  // namespace engine
