#include "race/cameras/ClearViewCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

namespace {
// The binding turns the offset with the truck's heading only.
Quat headingOf(const Transform& truck) {
  Vec3 ahead = truck.forward();
  ahead.y = 0.0f;
  return glm::length(ahead) > 1e-3f ? lookRotation(glm::normalize(ahead)) : kIdentity;
}
}  // namespace

float ClearViewCamera::clearShare(const Transform& truck, Vec3 offset, bool behindWalls) const {
  const Vec3 at = truck.position() + headingOf(truck) * offset;
  const Vec3 low = truck.position() + Vec3(0.0f, lowSight, 0.0f);
  // Its sight lines to the wheels and the roof, and the level line out to below the camera, which meets
  // any wall the camera would stand behind; the truck itself is not in the way.
  const std::pair<Vec3, Vec3> lines[] = {
      {low, at}, {truck.position() + Vec3(0.0f, highSight, 0.0f), at}, {low, Vec3(at.x, low.y, at.z)}};
  float worst = 1.0f;
  for (int i = 0; i < (behindWalls ? 3 : 2); ++i) {
    const auto& [from, to] = lines[i];
    const float length = glm::length(to - from) + cameraRadius;
    if (!(length > cameraRadius + 1e-3f)) continue;
    const Vec3 dir = glm::normalize(to - from);
    for (const RaycastHit& hit : Physics::raycastAll(from, dir, length, kAllLayers, false))
      if (hit.gameObject && hit.gameObject.get() != &truck.gameObject() && !hit.gameObject->transform().isChildOf(truck))
        worst = std::min(worst, hit.distance / length);
  }
  return worst;
}

void ClearViewCamera::choosePlace(VirtualCamera& cam) {
  if (!designed_) designed_ = cam.followOffset;
  const Vec3 w = *designed_;
  const Vec3 places[] = {w, {-w.x, w.y, w.z}, {w.x, w.y, -w.z}, {-w.x, w.y, -w.z}};
  Vec3 best = w;
  float bestShare = -1.0f;
  for (const Vec3& p : places) {
    const float share = clearShare(*cam.follow, p, true);
    if (share >= 1.0f) {
      best = p;
      break;
    }
    if (share > bestShare) best = p, bestShare = share;
  }
  // A new place is cut to, not eased to through whatever hid the truck.
  if (best != cam.followOffset) cam.snap();
  cam.followOffset = best;
  hidden_ = 0.0f;
}

void ClearViewCamera::onEnable() {
  auto* cam = gameObject().getComponent<VirtualCamera>();
  if (!cam || !cam->follow) return;
  choosePlace(*cam);
  cam->snap();
}

void ClearViewCamera::onFrame() {
  auto* cam = gameObject().getComponent<VirtualCamera>();
  if (!cam || !cam->follow) return;
  hidden_ = clearShare(*cam->follow, cam->followOffset, false) < 1.0f ? hidden_ + Time::unscaledDeltaTime() : 0.0f;
  if (hidden_ > hiddenTime) choosePlace(*cam);
}
