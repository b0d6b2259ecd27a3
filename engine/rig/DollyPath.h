#pragma once
// A smooth path through waypoints (a Catmull-Rom spline in the path object's own space) that a virtual
// camera rides. Positions are in path units (waypoint index plus fraction), in distance along the path,
// or normalised 0..1 over its length.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct DollyWaypoint {
  Vec3 position{0.0f};
  float roll = 0.0f;  // degrees about the path's direction
  bool operator==(const DollyWaypoint&) const = default;
};

enum class PathUnits { PathUnits, Distance, Normalized };

class DollyPath final : public Component {
 public:
  std::vector<DollyWaypoint> waypoints;
  bool looped = false;
  int resolution = 20;  // samples per segment for distances and closest points

  // Path-unit range: 0 .. n-1 (n when looped, which is 0 again).
  float maxPosition() const;
  float pathLength() const;
  // Clamps an open path's position into range, wraps a looped one.
  float standardize(float position, PathUnits units) const;
  float toPathUnits(float position, PathUnits units) const;
  float fromPathUnits(float pathUnits, PathUnits units) const;

  Vec3 evaluatePosition(float position, PathUnits units = PathUnits::PathUnits) const;  // world space
  Vec3 evaluateTangent(float position, PathUnits units = PathUnits::PathUnits) const;   // world, unit length
  Quat evaluateOrientation(float position, PathUnits units = PathUnits::PathUnits) const;
  // Path-unit position of the point on the path nearest to `world`.
  float findClosestPoint(Vec3 world) const;

 private:
  Vec3 localPoint(float pathUnits) const;
  Vec3 localTangent(float pathUnits) const;
  const std::vector<float>& distances() const;  // cumulative length at each sample

  mutable std::vector<DollyWaypoint> cachedFor_;
  mutable bool cachedLooped_ = false;
  mutable int cachedResolution_ = 0;
  mutable std::vector<float> distances_;
};

}  // namespace engine
