#include "content/tracks/TrackPath.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace content {
namespace {
// Degrees of bank per unit of curvature (1/m), the most a bend gets, and the window it is
// smoothed over so it rolls in and out.
constexpr float kBankPerCurvature = 90.0f;
constexpr float kMaxBank = 3.5f;
constexpr float kBankWindow = 10.0f;
constexpr float kLevelEnds = 20.0f;  // start and finish stand level over this many metres

Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

TrackPath::TrackPath(const TrackRecipe& recipe, float step) : recipe_(recipe), step_(step) {
  const auto& p = recipe.path;
  if (p.size() < 2) {
    samples_ = {Vec2(0, 0), Vec2(0, 1)};
    distances_ = {0, 1};
    return;
  }
  // Dense spline samples first, then resample them evenly by distance.
  std::vector<Vec2> dense;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    Vec2 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
    int n = std::max(2, static_cast<int>(glm::length(p2 - p1) / 0.5f));
    for (int k = 0; k < n; ++k) dense.push_back(catmullRom(p0, p1, p2, p3, static_cast<float>(k) / n));
  }
  dense.push_back(p.back());
  samples_.push_back(dense.front());
  distances_.push_back(0.0f);
  float carried = 0.0f;
  for (std::size_t i = 1; i < dense.size(); ++i) {
    float d = glm::length(dense[i] - dense[i - 1]);
    carried += d;
    if (carried >= step_ || i + 1 == dense.size()) {
      distances_.push_back(distances_.back() + glm::length(dense[i] - samples_.back()));
      samples_.push_back(dense[i]);
      carried = 0.0f;
    }
  }
  computeBanks();
}

void TrackPath::computeBanks() {
  const std::size_t n = samples_.size();
  std::vector<float> curvature(n, 0.0f);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Vec2 a = samples_[i] - samples_[i - 1], b = samples_[i + 1] - samples_[i];
    const float span = distances_[i + 1] - distances_[i - 1];
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f || span <= 0.0f) continue;
    // Turning to the right (clockwise seen from above, towards +x from +z) counts positive.
    const float turn = std::atan2(a.y * b.x - a.x * b.y, glm::dot(a, b));
    curvature[i] = turn / (span * 0.5f);
  }
  banks_.assign(n, 0.0f);
  auto outside = [&](std::size_t i, std::size_t j) { return std::abs(distances_[j] - distances_[i]) > kBankWindow; };
  for (std::size_t i = 0; i < n; ++i) {
    // Distances grow along the samples, so those within the window lie together around i.
    std::size_t from = i, to = i;
    while (from > 0 && !outside(i, from - 1)) --from;
    while (to + 1 < n && !outside(i, to + 1)) ++to;
    float sum = 0.0f, weight = 0.0f;
    for (std::size_t j = from; j <= to; ++j) {
      const float d = std::abs(distances_[j] - distances_[i]);
      if (d > kBankWindow) continue;
      const float w = 1.0f - d / kBankWindow;
      sum += curvature[j] * w;
      weight += w;
    }
    const float edge = std::min(distances_[i], length() - distances_[i]);
    const float fade = std::clamp((edge - kLevelEnds * 0.5f) / (kLevelEnds * 0.5f), 0.0f, 1.0f);
    banks_[i] = std::clamp(sum / std::max(weight, 1e-6f) * kBankPerCurvature, -kMaxBank, kMaxBank) * fade;
  }
}

std::size_t TrackPath::segmentAt(float s, float& t) const {
  s = std::clamp(s, 0.0f, length());
  auto it = std::upper_bound(distances_.begin(), distances_.end(), s);
  std::size_t i = it == distances_.begin() ? 0 : static_cast<std::size_t>(it - distances_.begin()) - 1;
  i = std::min(i, samples_.size() - 2);
  float span = distances_[i + 1] - distances_[i];
  t = span > 0 ? (s - distances_[i]) / span : 0.0f;
  return i;
}

float TrackPath::height(float s) const {
  float h = 0.15f + recipe_.bumpHeight * 0.5f * (1.0f - std::cos(2.0f * 3.14159265f * s / std::max(recipe_.bumpLength, 1.0f)));
  for (const auto& hill : recipe_.hills) {
    float half = std::max(hill.length * 0.5f, 1.0f);
    float d = (s - hill.at) / half;
    if (std::abs(d) < 1.0f) h += hill.height * 0.5f * (1.0f + std::cos(3.14159265f * d));
  }
  // Flat at the start line and the finish so trucks stand level there.
  float edge = std::min(s, length() - s);
  if (edge < 20.0f) h = 0.15f + (h - 0.15f) * std::clamp(edge / 20.0f, 0.0f, 1.0f);
  return std::max(h, 0.05f);
}

Vec3 TrackPath::forwardOf(std::size_t i) const {
  Vec2 d = samples_[i + 1] - samples_[i];
  float len = glm::length(d);
  return len > 1e-6f ? Vec3(d.x / len, 0.0f, d.y / len) : Vec3(0, 0, 1);
}

float TrackPath::bankOf(std::size_t i, float t) const {
  if (banks_.size() < 2) return 0.0f;
  return banks_[i] + (banks_[i + 1] - banks_[i]) * t;
}

Vec3 TrackPath::forward(float s) const {
  float t;
  return forwardOf(segmentAt(s, t));
}

Vec3 TrackPath::right(float s) const {
  Vec3 f = forward(s);
  return {f.z, 0.0f, -f.x};  // left-handed: right of +z is +x
}

float TrackPath::bank(float s) const {
  float t;
  std::size_t i = segmentAt(s, t);
  return bankOf(i, t);
}

Quat TrackPath::rotation(float s) const { return lookRotation(forward(s)) * angleAxis(-bank(s), Vec3(0, 0, 1)); }

Vec3 TrackPath::point(float s, float lateral) const {
  float t;
  std::size_t i = segmentAt(s, t);
  Vec2 xz = samples_[i] + (samples_[i + 1] - samples_[i]) * t;
  // The road rolls about its lower edge, so no part of it sinks below the height of the centre line.
  const float roll = glm::radians(bankOf(i, t)), half = recipe_.roadWidth * 0.5f;
  const float y = height(s) + (std::abs(std::sin(roll)) * half - lateral * std::sin(roll));
  const Vec3 f = forwardOf(i), side{f.z, 0.0f, -f.x};  // as right(s)
  return Vec3(xz.x, y, xz.y) + side * (lateral * std::cos(roll));
}

}  // namespace content
