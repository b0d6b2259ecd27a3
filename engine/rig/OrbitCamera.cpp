#include "engine/rig/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/rig/Damping.h"

namespace engine {

namespace {
bool finite(float v) { return std::isfinite(v); }
}

void OrbitCamera::setAngles(float yawDeg, float pitchDeg) {
  if (!finite(yawDeg) || !finite(pitchDeg)) return;
  wantYaw_ = yaw_ = yawDeg;
  wantPitch_ = pitch_ = std::clamp(pitchDeg, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
}

void OrbitCamera::onStart() {
  wantDistance_ = placedDistance_ = distance;
  if (!target) return;
  // Take the angles and distance the scene left the camera at.
  const Vec3 offset = transform().position() - target->position();
  const float d = glm::length(offset);
  if (d < 1e-4f) return;
  distance = wantDistance_ = placedDistance_ = std::clamp(d, std::min(minDistance, maxDistance), std::max(minDistance, maxDistance));
  setAngles(glm::degrees(std::atan2(-offset.x, -offset.z)), glm::degrees(std::asin(std::clamp(offset.y / d, -1.0f, 1.0f))));
}

void OrbitCamera::onFrame() { update(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void OrbitCamera::readPointer() {
  const int touches = Input::touchCount();
  if (touches >= 2) {
    dragging_ = false;  // a pinch ends a drag; lifting back to one finger starts a fresh one
    const float spread = glm::length(Input::getTouch(0).position - Input::getTouch(1).position);
    if (zoomEnabled && lastSpread_ >= 0.0f) wantDistance_ -= (spread - lastSpread_) * zoomPerPinchPixel;
    lastSpread_ = spread;
    return;
  }
  lastSpread_ = -1.0f;
  bool held = Input::getMouseButton(0);
  Vec2 at = Input::mousePosition();
  if (Input::getMouseButtonDown(0)) dragging_ = false;
  if (touches == 1) {  // the mouse's button shows up here too, as finger 0
    const Touch t = Input::getTouch(0);
    held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    at = t.position;
    if (t.phase == TouchPhase::Began) dragging_ = false;  // a new press: no jump from the last one
  }
  if (zoomEnabled) wantDistance_ -= Input::mouseScrollDelta().y * zoomPerScroll;
  if (!held) {
    dragging_ = false;
    return;
  }
  if (dragging_) {
    const Vec2 d = at - last_;
    if (!lockYaw) wantYaw_ += d.x * degreesPerPixel;
    // Screen y grows downwards: dragging down lifts the camera to look further down on the target.
    if (!lockPitch) wantPitch_ += d.y * degreesPerPixel;
  }
  dragging_ = true;
  last_ = at;
}

void OrbitCamera::update(float dt) {
  if (!finite(dt) || dt < 0.0f) dt = 0.0f;
  if (distance != placedDistance_ && finite(distance)) wantDistance_ = distance;  // set from outside
  readPointer();
  const float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
  wantPitch_ = std::clamp(wantPitch_, lo, hi);
  wantDistance_ = std::clamp(wantDistance_, std::min(minDistance, maxDistance), std::max(minDistance, maxDistance));
  const float k = dampFactor(smoothing, dt);
  const float yaw = yaw_ + (wantYaw_ - yaw_) * k;
  const float pitch = pitch_ + (wantPitch_ - pitch_) * k;
  const float dist = distance + (wantDistance_ - distance) * k;
  if (finite(yaw) && finite(pitch) && finite(dist)) {
    yaw_ = yaw;
    pitch_ = pitch;
    distance = dist;
  } else {  // a bad scene value (speed, limits): keep the last good pose
    wantYaw_ = yaw_;
    wantPitch_ = pitch_;
    wantDistance_ = distance;
  }
  placedDistance_ = distance;
  place();
}

void OrbitCamera::place() {
  if (!target) return;
  const Quat rot = euler(pitch_, yaw_, 0.0f);
  transform().setPositionAndRotation(target->position() - rot * Vec3(0, 0, distance), rot);
}

}  // namespace engine
