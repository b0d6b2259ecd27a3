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

// Changes whenever this transform or any ancestor changes its local pose or parent; never 0.
inline unsigned poseStamp(const Transform& t) { return t.worldChangeCount(); }

}  // namespace engine::bt
