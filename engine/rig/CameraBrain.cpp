/*
 * Chooses the live virtual camera each frame and writes its state, blended if needed, to this
 * object's transform and Camera. update picks, lets switchTo start a blend or a cut on a change,
 * advances the states and passes the result to write. write keeps that result in output_, from
 * which the next blend can start.
 */
#include "engine/rig/CameraBrain.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"

namespace engine {

float CameraBrain::blendProgress() const {
  if (!blend_) return 1.0f;
  return clamp01(blend_->elapsed / blend_->definition.time);  // a cut never becomes a blend
}

void CameraBrain::onAfterFrame() { update(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

VirtualCamera* CameraBrain::pick() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : VirtualCamera::active())
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
      best = c;
  return best;
}

void CameraBrain::switchTo(VirtualCamera* next) {
  VirtualCamera* previous = live_.get();
  const std::string fromName = previous ? previous->gameObject().name : std::string();
  const BlendDefinition def = findBlend(customBlends, fromName, next->gameObject().name, defaultBlend);
  // Before the first write there is nothing on screen to blend from, so the first camera cuts in.
  if (hasOutput_ && !def.isCut()) {
    Blend b;
    // Out of a running blend, start from what is on screen; else from the outgoing camera as it moves on.
    if (!blend_ && previous) b.from = Ref<VirtualCamera>(previous);
    b.fromState = output_;
    b.definition = def;
    blend_ = b;
  } else {
    blend_.reset();
  }
  // Set before the event, so listeners already see the new camera as active.
  live_ = Ref<VirtualCamera>(next);
  next->snap();
  onCameraActivated.invoke(next);
}

void CameraBrain::update(float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  VirtualCamera* next = pick();
  if (!next) {  // nothing live: the camera stays where it was
    live_.reset();
    blend_.reset();
    return;
  }
  if (next != live_.get()) switchTo(next);

  next->updateState(dt);
  CameraState s = next->state();
  if (blend_) {
    // The frame of the switch counts too: a step of 0.1 in a 2 second blend starts at t = 0.05.
    blend_->elapsed += dt;
    // If the outgoing camera is gone or disabled, fromState keeps its last value and the blend
    // carries on from there.
    if (VirtualCamera* from = blend_->from.get(); from && from->isActiveAndEnabled()) {
      from->updateState(dt);
      blend_->fromState = from->state();
    }
    const float t = blend_->elapsed / blend_->definition.time;
    if (t >= 1.0f) blend_.reset();
    else s = blend(blend_->fromState, s, blend_->definition.weight(t));
  }
  write(s);
}

void CameraBrain::write(const CameraState& s) {
  // Stored before the Camera lookup, so blending works without one.
  output_ = s;
  hasOutput_ = true;
  transform().setPositionAndRotation(s.position, s.finalRotation());
  auto* cam = getComponent<Camera>();
  if (!cam) return;
  // A lens value that is not a number leaves the camera's own.
  if (std::isfinite(s.lens.fieldOfView)) cam->fieldOfView = s.lens.fieldOfView;
  if (std::isfinite(s.lens.nearClipPlane)) cam->nearClipPlane = s.lens.nearClipPlane;
  if (std::isfinite(s.lens.farClipPlane)) cam->farClipPlane = s.lens.farClipPlane;
}

}  // namespace engine
