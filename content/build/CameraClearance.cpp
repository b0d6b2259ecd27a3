#include "content/build/CameraClearance.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace content {

CameraPullIn physicalPullIn() {
  CameraPullIn pullIn;
  pullIn.clearDistance = [radius = pullIn.cameraRadius](Vec3 origin, Vec3 direction, float maxDistance,
                                                       Transform& target) {
    // The camera's own truck, rolling or tipped up on a bump, is what it shows, not what is in its way.
    Transform& own = target.root();
    const auto hit = Physics::raycast(origin, direction, maxDistance, kAllLayers, false,
                                      own.gameObject().getComponent<Rigidbody>());
    float clear = hit ? hit->distance : maxDistance;
    const auto solidAround = [&](Vec3 at) {
      for (Collider* c : Physics::overlapSphere(at, radius))
        if (!c->isTrigger() && &c->gameObject().transform().root() != &own) return true;
      return false;
    };
    while (clear > 2.0f * radius && solidAround(origin + direction * (clear - radius))) clear -= 0.5f * radius;
    return clear;
  };
  return pullIn;
}

}  // namespace content
