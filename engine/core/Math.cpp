/*
 * Implements the rotation, angle and interpolation helpers on top of glm. Angles are converted
 * between degrees and radians at the edges, and inputs to asin and acos are clamped because
 * rounding can push them just past 1, which would give NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The axis may have any length except zero, which cannot be normalized.
Quat angleAxis(float deg, Vec3 axis) { return glm::angleAxis(glm::radians(deg), glm::normalize(axis)); }

Quat euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
}

namespace {
float wrap360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which must become 0 to stay in
  // the half-open range.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
  // Decompose R = Ry * Rx * Rz.
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near 90 degrees of pitch the terms used for y and z all shrink towards zero, so their ratios
  // lose meaning. The limit is reached at about 89.2 degrees.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return kIdentity;
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // forward is parallel to up, so z stands in for up; if forward lies along z as well, x serves
    // as the right axis.
    r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are the images of x, y and z, so forward must be the third.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

bool sameRotation(const Quat& a, const Quat& b) { return glm::dot(a, b) > 0.999999f; }

float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs. The dot is the cosine of half the angle: 0.7071
  // gives 45, doubled to 90 degrees.
  float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

float angleBetween(Vec3 a, Vec3 b) {
  float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (den < 1e-15f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / den, -1.0f, 1.0f)));
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = angleBetween(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  // The cross product shows the turning side: from x to y about z is +90, about -z it is -90.
  return s < 0 ? -a : a;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // Returning target itself avoids overshoot and rounding drift; the length test also prevents a
  // division by zero.
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d < 0) d += 360.0f;
  // Picks the shorter way round: from 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// nearbyint follows the current rounding mode; the default sends 2.5 to 2 and 3.5 to 4.
int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
bool isFinite(float v) { return std::isfinite(v); }
bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

Mat4 trs(Vec3 position, const Quat& rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals rotation times scale, so points are scaled first, then
  // rotated, then moved.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

}  // namespace engine
