#pragma once
// Vector and rotation helpers. The world is left-handed (x right, y up, z forward); angles at the API
// are degrees; Euler angles apply z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

Quat euler(float xDeg, float yDeg, float zDeg);
inline Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
// Degrees, each in [0, 360).
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float deg, Vec3 axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Two rotations are the same when their dot product is above 0.999999.
bool sameRotation(const Quat& a, const Quat& b);
float angleBetween(const Quat& a, const Quat& b);
// Signed angle in degrees from `from` to `to` about `axis`.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
float angleBetween(Vec3 a, Vec3 b);

float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float lerpAngle(float a, float b, float t);
float deltaAngle(float a, float b);
float clamp01(float v);
float inverseLerp(float a, float b, float v);
float smoothStep(float from, float to, float t);
// Rounds halves to even, as the phone engine's rounding does.
int roundToInt(float v);
bool isFinite(float v);
bool isFinite(Vec3 v);
bool isFinite(const Quat& q);

Mat4 trs(Vec3 position, const Quat& rotation, Vec3 scale);

}  // namespace engine
