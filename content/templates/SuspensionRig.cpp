#include "content/templates/SuspensionRig.h"

#include <cmath>

#include "engine/core/Transform.h"

using namespace engine;

namespace content::trucks {

namespace {
// Lays a unit-long link (along its local y) from a to b, keeping its thickness.
void stretch(Transform& link, Vec3 a, Vec3 b, const Quat& frame) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  if (!(len > 1e-4f) || !isFinite(d)) return;
  const Vec3 axis = d / len;
  // The link's local y turned onto the segment, its roll kept to the truck's frame.
  const Vec3 side = frame * Vec3(0, 0, 1);
  Vec3 across = glm::cross(side, axis);
  if (glm::length(across) < 1e-4f) across = frame * Vec3(1, 0, 0);
  const Vec3 x = glm::normalize(across), z = glm::cross(x, axis);
  const Quat turn = glm::quat_cast(glm::mat3(x, axis, z));
  link.setPositionAndRotation((a + b) * 0.5f, glm::normalize(turn));
  const Vec3 s = link.localScale();
  link.setLocalScale({s.x, len, s.z});
}
}  // namespace

void SuspensionRig::onAfterFrame() { follow(); }

void SuspensionRig::follow() {
  const Transform& body = transform();
  const Quat frame = body.rotation();
  for (std::size_t i = 0; i < 4; ++i) {
    if (!wheels[i] || !shocks[i]) continue;
    const Vec3 hub = wheels[i]->position();
    // The shock meets the axle a little inboard of the wheel.
    const Vec3 inboard = hub + frame * Vec3(i % 2 ? -0.42f : 0.42f, 0.0f, 0.0f);
    stretch(*shocks[i], Vec3(body.localToWorld() * Vec4(mounts[i], 1.0f)), inboard, frame);
  }
  for (std::size_t a = 0; a < 2; ++a)
    if (axles[a] && wheels[a * 2] && wheels[a * 2 + 1])
      stretch(*axles[a], wheels[a * 2]->position(), wheels[a * 2 + 1]->position(), frame);
}

}  // namespace content::trucks
