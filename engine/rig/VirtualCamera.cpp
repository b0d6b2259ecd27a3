/*
 * Computes a virtual camera's pose once per frame and keeps the list of cameras that are switched
 * on. updateState runs in a fixed order: bodyPosition places the camera, pulledIn may shorten its
 * line to the target, aim turns it from the resulting spot, and noise is laid over the pose last.
 * body_ carries the position from before the pull-in to the next frame, so an obstacle does not
 * disturb the follow damping. While hasState_ is false, the first three stages skip their
 * smoothing.
 */
#include "engine/rig/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rig/Damping.h"

namespace engine {

namespace {
// Cameras switched on, across the engine; entries go when a camera is switched off or destroyed.
std::vector<Ref<VirtualCamera>>& registry() {
  static std::vector<Ref<VirtualCamera>> cams;
  return cams;
}
// Counts from 1, which leaves 0 for a camera that was never enabled.
std::uint64_t nextActivation() {
  static std::uint64_t n = 0;
  return ++n;
}

Quat headingOf(const Quat& q) {
  Vec3 f = q * Vec3(0, 0, 1);
  f.y = 0.0f;
  return glm::length(f) > 1e-6f ? lookRotation(f) : kIdentity;
}
}  // namespace

std::vector<VirtualCamera*> VirtualCamera::active() {
  auto& cams = registry();
  // Dead entries go first, as the loop below dereferences each one. The result holds raw pointers,
  // which do not keep track of a camera's destruction.
  std::erase_if(cams, [](const Ref<VirtualCamera>& c) { return !c; });
  std::vector<VirtualCamera*> out;
  for (auto& c : cams)
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  return out;
}

void VirtualCamera::onEnable() {
  auto& cams = registry();
  // Removing its own entry before appending moves a re-enabled camera to the end and keeps it from
  // being listed twice.
  std::erase_if(cams, [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
  cams.push_back(Ref<VirtualCamera>(this));
  activation_ = nextActivation();
}

void VirtualCamera::onDisable() {
  std::erase_if(registry(), [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
}

Quat VirtualCamera::bindingRotation(Vec3 from) {
  const Transform& t = *follow;
  switch (bindingMode) {
    case BindingMode::LockToTargetOnAssign:
      // Captured for a new follow target and again after snap(), so a snap also takes up the
      // target's present rotation.
      if (!(assignedFollow_ == follow) || !hasState_) {
        assignedFollow_ = follow;
        assignedRotation_ = t.rotation();
      }
      return assignedRotation_;
    case BindingMode::LockToTargetWithWorldUp: return headingOf(t.rotation());
    case BindingMode::LockToTarget: return t.rotation();
    case BindingMode::WorldSpace: return kIdentity;
    case BindingMode::SimpleFollowWithWorldUp: {
      Vec3 d = t.position() - from;
      d.y = 0.0f;
      return glm::length(d) > 1e-6f ? lookRotation(d) : headingOf(t.rotation());
    }
  }
  return kIdentity;
}

Vec3 VirtualCamera::bodyPosition(float dt, Quat& pathRotation, bool& onPath) {
  const Vec3 current = hasState_ ? body_ : transform().position();
  onPath = false;
  if (dolly && dolly->path) {
    DollyPath& path = *dolly->path;
    // A dolly with a path takes precedence over the follow offset and is not damped. autoDolly
    // overwrites pathPosition at each update.
    if (dolly->autoDolly && follow)
      dolly->pathPosition = path.fromPathUnits(path.findClosestPoint(follow->position()), dolly->positionUnits);
    pathRotation = path.evaluateOrientation(dolly->pathPosition, dolly->positionUnits);
    onPath = true;
    return path.evaluatePosition(dolly->pathPosition, dolly->positionUnits) + pathRotation * dolly->pathOffset;
  }
  if (!follow) return transform().position();
  const Quat frame = bindingRotation(current);
  Vec3 offset = followOffset;
  // Sideways and depth offsets merge into one distance behind the target: (3, 2, -4) becomes (0,
  // 2, -5).
  if (bindingMode == BindingMode::SimpleFollowWithWorldUp)
    offset = {0.0f, followOffset.y, -glm::length(Vec2(followOffset.x, followOffset.z))};
  const Vec3 desired = follow->position() + frame * offset;
  if (!hasState_) return desired;
  // Damp each axis of the binding frame on its own.
  Vec3 local = glm::inverse(frame) * (desired - current);
  // With damping 1 and dt 1/60, an axis covers about 7.4% of its remaining distance in this step.
  local *= Vec3(dampFactor(damping.x, dt), dampFactor(damping.y, dt), dampFactor(damping.z, dt));
  return current + frame * local;
}

Quat VirtualCamera::aim(Vec3 position, float dt, const Quat& pathRotation, bool onPath) const {
  if (lookAt) {
    const Vec3 d = lookAt->position() - position;
    if (glm::length(d) < 1e-6f) return hasState_ ? state_.rotation : transform().rotation();
    const Quat want = lookRotation(d);
    if (!hasState_) return want;
    return glm::normalize(glm::slerp(state_.rotation, want, dampFactor(lookAtDamping, dt)));
  }
  if (onPath && dolly->rotateWithPath) return pathRotation;
  return transform().rotation();
}

Vec3 VirtualCamera::pulledIn(Vec3 body, float dt) {
  const Ref<Transform>& target = lookAt ? lookAt : follow;
  if (!pullIn || !pullIn->clearDistance || !target) {
    pulled_ = -1.0f;
    return body;
  }
  const CameraPullIn& p = *pullIn;
  const Vec3 eye = target->position() + Vec3(0.0f, std::isfinite(p.lookHeight) ? p.lookHeight : 0.0f, 0.0f);
  const Vec3 line = body - eye;
  const float wanted = glm::length(line);
  if (!(wanted > 1e-4f) || !isFinite(line)) return body;
  const Vec3 dir = line / wanted;
  const float radius = std::isfinite(p.cameraRadius) ? std::max(p.cameraRadius, 0.0f) : 0.0f;
  // The query reaches one radius past the wanted spot, so a wall just behind the camera still
  // pushes it in.
  float clear = p.clearDistance(eye, dir, wanted + radius, *target);
  if (!std::isfinite(clear)) clear = wanted + radius;
  // A clear distance of 5 with radius 0.4 allows 4.6. The lower limit is capped at wanted, since
  // clamp needs ordered limits even when the body is nearer than minimumDistance.
  const float allowed = std::clamp(clear - radius, std::min(p.minimumDistance, wanted), wanted);
  // In at once, so the camera is never inside what is in the way; out again gently.
  if (pulled_ < 0.0f || allowed <= pulled_ || !hasState_) pulled_ = allowed;
  else pulled_ = std::min(allowed, pulled_ + (allowed - pulled_) * dampFactor(p.returnTime, dt));
  return eye + dir * pulled_;
}

void VirtualCamera::updateState(float dt) {
  const unsigned long frame = Time::frameCount();
  // snap() clears hasState_, so a snap after this frame's update lets the pose be computed again.
  if (hasState_ && frame == updatedFrame_) return;
  updatedFrame_ = frame;
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

  Quat pathRotation = kIdentity;
  bool onPath = false;
  Vec3 position = bodyPosition(dt, pathRotation, onPath);
  // A non-finite value stored in body_ would carry into later damped steps, so the previous
  // position is kept instead.
  if (!isFinite(position)) position = hasState_ ? body_ : transform().position();
  body_ = position;
  position = pulledIn(position, dt);
  Quat rotation = aim(position, dt, pathRotation, onPath);
  if (!isFinite(rotation)) rotation = transform().rotation();
  // The camera's own object stands where it looks from (without shake), as other code may read it.
  transform().setPositionAndRotation(position, rotation);

  CameraState s{position, rotation, lens};
  if (noise) {
    noise->advance(dt);
    s.position += rotation * noise->positionOffset();
    s.rotation = glm::normalize(rotation * noise->rotationOffset());
    if (!isFinite(s.position) || !isFinite(s.rotation)) s = {position, rotation, lens};  // a bad profile
  }
  state_ = s;
  hasState_ = true;
}

}  // namespace engine
