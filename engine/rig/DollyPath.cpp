/*
 * Turns a position on a waypoint spline into world-space points, directions and rotations, and
 * finds the position nearest a world point. Inputs are first brought to path units, where whole
 * numbers are waypoints; localPoint and localTangent then work in the path object's own space, and
 * the evaluate methods move their results to the world. Distance and normalised units go through a
 * table of cumulative lengths, rebuilt on demand. localPoint must stay independent of that table,
 * since filling it calls localPoint.
 */
#include "engine/rig/DollyPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes, so adjoining segments meet
// without a kink.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
constexpr int kMaxResolution = 1000;
}  // namespace

float DollyPath::maxPosition() const {
  const int n = static_cast<int>(waypoints.size());
  if (n < 2) return 0.0f;
  return static_cast<float>(looped ? n : n - 1);
}

float DollyPath::standardize(float position, PathUnits units) const {
  if (!std::isfinite(position)) return 0.0f;
  const float max = units == PathUnits::PathUnits ? maxPosition()
                    : units == PathUnits::Distance ? pathLength()
                                                   : 1.0f;
  if (max <= 0.0f) return 0.0f;
  if (looped) {
    // fmod keeps the sign of its input: with 4 looped waypoints, -0.5 stays -0.5 and is then
    // lifted to 3.5, while 4 wraps to 0.
    float p = std::fmod(position, max);
    return p < 0.0f ? p + max : p;
  }
  return std::clamp(position, 0.0f, max);
}

const std::vector<float>& DollyPath::distances() const {
  const int res = std::clamp(resolution, 1, kMaxResolution);
  // Compares values, so editing waypoints, looped or resolution in place is enough to rebuild the
  // table at the next call.
  if (cachedFor_ == waypoints && cachedLooped_ == looped && cachedResolution_ == res && !distances_.empty())
    return distances_;
  cachedFor_ = waypoints;
  cachedLooped_ = looped;
  cachedResolution_ = res;
  distances_.assign(1, 0.0f);
  // Three open waypoints at resolution 20 give 40 samples after the leading 0. With fewer than two
  // waypoints only that 0 remains, so back() still has an element.
  const int samples = static_cast<int>(maxPosition() * static_cast<float>(res));
  Vec3 prev = localPoint(0.0f);
  for (int i = 1; i <= samples; ++i) {
    Vec3 p = localPoint(static_cast<float>(i) / static_cast<float>(res));
    distances_.push_back(distances_.back() + glm::length(p - prev));
    prev = p;
  }
  return distances_;
}

float DollyPath::pathLength() const { return distances().back(); }

float DollyPath::toPathUnits(float position, PathUnits units) const {
  position = standardize(position, units);
  if (units == PathUnits::PathUnits) return position;
  const auto& d = distances();
  const float length = d.back();
  if (length <= 0.0f) return 0.0f;
  const float dist = units == PathUnits::Normalized ? position * length : position;
  // Finds the first sample at or beyond dist. At resolution 20, with lengths 4.0 and 6.0 at
  // indices 7 and 8, a dist of 4.5 gives f = 0.25 and (8 - 1 + 0.25) / 20 = 0.3625.
  auto hi = std::lower_bound(d.begin(), d.end(), dist);
  if (hi == d.begin()) return 0.0f;
  if (hi == d.end()) return maxPosition();
  const auto i = static_cast<float>(hi - d.begin());
  const float span = *hi - *(hi - 1);
  const float f = span > 0.0f ? (dist - *(hi - 1)) / span : 0.0f;
  return (i - 1.0f + f) / static_cast<float>(cachedResolution_);
}

float DollyPath::fromPathUnits(float pathUnits, PathUnits units) const {
  pathUnits = standardize(pathUnits, PathUnits::PathUnits);
  if (units == PathUnits::PathUnits) return pathUnits;
  const auto& d = distances();
  // The distances() call above must come first: it sets cachedResolution_, the clamped value the
  // table was built with.
  const float scaled = pathUnits * static_cast<float>(cachedResolution_);
  const auto i = static_cast<std::size_t>(std::floor(scaled));
  float dist = d.back();
  if (i + 1 < d.size()) dist = d[i] + (d[i + 1] - d[i]) * (scaled - static_cast<float>(i));
  if (units == PathUnits::Distance) return dist;
  return d.back() > 0.0f ? dist / d.back() : 0.0f;
}

Vec3 DollyPath::localPoint(float u) const {
  const int n = static_cast<int>(waypoints.size());
  if (n == 0) return Vec3(0.0f);
  if (n == 1) return waypoints[0].position;
  u = standardize(u, PathUnits::PathUnits);
  int seg = static_cast<int>(std::floor(u));
  float t = u - static_cast<float>(seg);
  const int segments = looped ? n : n - 1;
  // The end of an open path is one past its last segment: with 4 waypoints, u = 3 becomes segment
  // 2 at t = 1.
  if (seg >= segments) {
    seg = segments - 1;
    t = 1.0f;
  }
  auto at = [&](int i) {
    if (looped) return waypoints[static_cast<std::size_t>(((i % n) + n) % n)].position;
    // Open ends continue straight on, so the path leaves its end points along their neighbours.
    if (i < 0) return 2.0f * waypoints[0].position - waypoints[1].position;
    if (i >= n) return 2.0f * waypoints[static_cast<std::size_t>(n - 1)].position - waypoints[static_cast<std::size_t>(n - 2)].position;
    return waypoints[static_cast<std::size_t>(i)].position;
  };
  return catmullRom(at(seg - 1), at(seg), at(seg + 1), at(seg + 2), t);
}

Vec3 DollyPath::localTangent(float u) const {
  const int n = static_cast<int>(waypoints.size());
  if (n < 2) return Vec3(0, 0, 1);
  // A small central difference stays right at segment joins and ends alike.
  const float h = 1e-3f;
  float a = u - h, b = u + h;
  // A looped path needs no limits here, as localPoint wraps both samples; at an open end the
  // difference becomes one-sided.
  if (!looped) {
    a = std::max(a, 0.0f);
    b = std::min(b, maxPosition());
  }
  Vec3 d = localPoint(b) - localPoint(a);
  float len = glm::length(d);
  return len > 1e-9f ? d / len : Vec3(0, 0, 1);
}

Vec3 DollyPath::evaluatePosition(float position, PathUnits units) const {
  return transform().transformPoint(localPoint(toPathUnits(position, units)));
}

Vec3 DollyPath::evaluateTangent(float position, PathUnits units) const {
  Vec3 d = transform().transformDirection(localTangent(toPathUnits(position, units)));
  float len = glm::length(d);
  return len > 1e-9f ? d / len : Vec3(0, 0, 1);
}

Quat DollyPath::evaluateOrientation(float position, PathUnits units) const {
  const float u = toPathUnits(position, units);
  float roll = 0.0f;
  const int n = static_cast<int>(waypoints.size());
  if (n > 0) {
    const int seg = std::min(static_cast<int>(std::floor(u)), n - 1);
    const float t = u - static_cast<float>(seg);
    const float r0 = waypoints[static_cast<std::size_t>(seg)].roll;
    const float r1 = waypoints[static_cast<std::size_t>((seg + 1) % n)].roll;
    // Rolls blend as plain numbers, so 350 to 10 passes through 180. A looped path's last segment
    // blends back to waypoint 0.
    roll = seg + 1 < n || looped ? r0 + (r1 - r0) * t : r0;
  }
  return lookRotation(evaluateTangent(u), transform().up()) * angleAxis(roll, {0, 0, 1});
}

float DollyPath::findClosestPoint(Vec3 world) const {
  const Vec3 p = transform().inverseTransformPoint(world);
  const int res = std::clamp(resolution, 1, kMaxResolution);
  const int samples = static_cast<int>(maxPosition() * static_cast<float>(res));
  const float step = 1.0f / static_cast<float>(res);
  float best = 0.0f, bestD = glm::length(localPoint(0.0f) - p);
  for (int i = 1; i <= samples; ++i) {
    const float u = static_cast<float>(i) * step;
    const float d = glm::length(localPoint(u) - p);
    if (d < bestD) {
      bestD = d;
      best = u;
    }
  }
  // Refine around the best sample by halving the bracket.
  float lo = best - step, hi = best + step;
  if (!looped) {
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, maxPosition());
  }
  // Each pass keeps two thirds of the bracket, so twenty leave about 0.03% of its width. On a
  // looped path the bracket may cross 0; standardize wraps the result.
  for (int k = 0; k < 20; ++k) {
    const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    if (glm::length(localPoint(m1) - p) < glm::length(localPoint(m2) - p)) hi = m2;
    else lo = m1;
  }
  return standardize(0.5f * (lo + hi), PathUnits::PathUnits);
}

}  // namespace engine
