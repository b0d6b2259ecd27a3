#include "race/cameras/ClearViewCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

void ClearViewCamera::onEnable() {
  auto* cam = gameObject().getComponent<VirtualCamera>();
  if (!cam || !cam->follow) return;
  const Transform& truck = *cam->follow;
  // The binding turns the offset with the truck's heading only.
  Vec3 ahead = truck.forward();
  ahead.y = 0.0f;
  if (!(glm::length(ahead) > 1e-3f)) return;
  const Quat heading = lookRotation(glm::normalize(ahead));
  // How much of the way from the truck to the camera at `offset` is clear, the worse of its two sight
  // lines; the truck itself is not in the way.
  auto clearShare = [&](Vec3 offset) {
    const Vec3 at = truck.position() + heading * offset;
    float worst = 1.0f;
    for (float h : {lowSight, highSight}) {
      const Vec3 from = truck.position() + Vec3(0.0f, h, 0.0f);
      const float length = glm::length(at - from);
      if (!(length > 1e-3f)) continue;
      const Vec3 dir = (at - from) / length;
      for (const RaycastHit& hit : Physics::raycastAll(from, dir, length + cameraRadius, kAllLayers, false))
        if (hit.gameObject && hit.gameObject.get() != &truck.gameObject() && !hit.gameObject->transform().isChildOf(truck))
          worst = std::min(worst, hit.distance / (length + cameraRadius));
    }
    return worst;
  };
  if (!designed_) designed_ = cam->followOffset;
  const Vec3 wanted = *designed_;
  const Vec3 places[] = {wanted, {-wanted.x, wanted.y, wanted.z}, {wanted.x, wanted.y, -wanted.z}, {-wanted.x, wanted.y, -wanted.z}};
  Vec3 best = wanted;
  float bestShare = -1.0f;
  for (const Vec3& p : places) {
    const float share = clearShare(p);
    if (share >= 1.0f) {
      best = p;
      break;
    }
    if (share > bestShare) best = p, bestShare = share;
  }
  cam->followOffset = best;
  cam->snap();
}
