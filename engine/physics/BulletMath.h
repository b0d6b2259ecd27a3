#pragma once
// Conversions between the engine's glm types and Bullet's, and a pose stamp for change detection.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::bt {

inline btVector3 vec(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion quat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform pose(Vec3 p, const Quat& q) { return btTransform(quat(q), vec(p)); }
inline Quat rotationOf(const btTransform& t) { return quat(t.getRotation()); }

// Changes whenever this transform or any ancestor changes its local pose or parent.
inline unsigned poseStamp(const Transform& t) {
  unsigned s = 0;
  for (const Transform* p = &t; p; p = p->parent()) s = s * 31u + p->changeCount() + 1u;
  return s;
}

}  // namespace engine::bt
