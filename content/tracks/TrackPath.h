#pragma once
// A smooth centre line through a recipe's control points, sampled by distance, with its height and
// the gentle banking of its bends.
#include <vector>

#include "content/tracks/TrackRecipe.h"

namespace content {

class TrackPath {
 public:
  explicit TrackPath(const TrackRecipe& recipe, float step = 2.0f);

  float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  // Level-local point on the road surface at distance s (clamped to the track), and the road's
  // forward and right directions there (horizontal). The point follows the banking: the road rolls
  // about its lower edge, which stays at height(s), so the outside of a bend stands higher.
  engine::Vec3 point(float s, float lateral = 0.0f) const;
  engine::Vec3 forward(float s) const;
  engine::Vec3 right(float s) const;
  // The height of the road's lower edge (of the centre line where the road is level).
  float height(float s) const;
  // Degrees the road's surface rolls about its forward direction at s: positive lowers its right side.
  float bank(float s) const;
  // The road's rotation at s: its heading, rolled by the banking.
  engine::Quat rotation(float s) const;
  float step() const { return step_; }
  const std::vector<engine::Vec2>& samples() const { return samples_; }
  const std::vector<float>& distances() const { return distances_; }

 private:
  std::size_t segmentAt(float s, float& t) const;
  // forward() and bank() on segment i at t along it: point() finds its segment once.
  engine::Vec3 forwardOf(std::size_t i) const;
  float bankOf(std::size_t i, float t) const;
  void computeBanks();
  const TrackRecipe& recipe_;
  float step_;
  std::vector<engine::Vec2> samples_;
  std::vector<float> distances_;
  std::vector<float> banks_;  // per sample
};

}  // namespace content
