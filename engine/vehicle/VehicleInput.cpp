/*
 * Holds the four control values within their ranges and, when polled, refills them from the
 * player's axes or with zeros.
 */
#include "engine/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

namespace {
// A NaN or infinite value leaves the field as it was; a steering value of -3 is stored as -1.
void store(float& field, float v, float lo) {
  if (std::isfinite(v)) field = std::clamp(v, lo, 1.0f);
}
}  // namespace

void VehicleInput::setThrottle(float v) { store(throttle_, v, 0.0f); }
void VehicleInput::setSteering(float v) { store(steering_, v, -1.0f); }
void VehicleInput::setBrakes(float v) { store(brakes_, v, 0.0f); }
void VehicleInput::setHandbrake(float v) { store(handbrake_, v, 0.0f); }

// With automatic input on, each poll overwrites values set by code.
void VehicleInput::poll() {
  if (!autoInput_) return;
  if (source_ == VehicleInputSource::None) {
    throttle_ = steering_ = brakes_ = handbrake_ = 0.0f;
    return;
  }
  // Forward on the vertical axis drives; backward brakes, and at a standstill reverses.
  const float vertical = Input::getAxis("Vertical");
  // One axis feeds both pedals: -0.4 gives throttle 0 and brakes 0.4.
  setThrottle(std::max(vertical, 0.0f));
  setBrakes(std::max(-vertical, 0.0f));
  setSteering(Input::getAxis("Horizontal"));
  setHandbrake(std::max(Input::getAxis("Jump"), Input::getKey(Key::Space) ? 1.0f : 0.0f));
}

}  // namespace engine
