/*
 * Keeps contact points in a ring buffer and turns each linked pair into a quad. addSkidMark()
 * stores a point with the index of the one before it, so several wheels can lay separate strips in
 * the same buffer, and next_ walks round to overwrite the oldest. Changes only set changed_;
 * drawMesh() rebuilds the whole mesh when that flag or the width calls for it and otherwise
 * returns the cached one.
 */
#include "engine/render/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SkidMarks::SkidMarks() {
  material = std::make_shared<Material>(ShaderKind::Unlit, Vec4(0.08f, 0.07f, 0.06f, 0.8f));
  material->blend = BlendMode::Alpha;
  material->doubleSided = true;  // a flat strip seen from either side
}

int SkidMarks::addSkidMark(Vec3 position, Vec3 normal, float intensity, int lastIndex) {
  if (!isFinite(position) || !isFinite(normal) || !std::isfinite(intensity)) {
    Log::warning("SkidMarks: ignoring a non-finite contact point");
    return -1;
  }
  const int capacity = std::clamp(maxSegments, 1, 1 << 16);
  if (static_cast<int>(points_.size()) != capacity) {
    // A new capacity drops the existing marks, since the ring starts over from index 0.
    clear();
    points_.resize(static_cast<std::size_t>(capacity));
    generations_.assign(points_.size(), 0);
  }
  const float len = glm::length(normal);
  const Vec3 n = len > 1e-6f ? normal / len : Vec3(0, 1, 0);
  // A previous point that has since been overwritten can't be joined.
  const bool joins = lastIndex >= 0 && lastIndex < capacity && points_[static_cast<std::size_t>(lastIndex)].generation != 0;
  Point p{position + n * groundOffset, n, Vec3(0.0f), std::clamp(intensity, 0.0f, 1.0f), -1, 0};
  if (joins) {
    const Point& last = points_[static_cast<std::size_t>(lastIndex)];
    const Vec3 along = p.position - last.position;
    // Returning the old index lets short steps add up: the wheel keeps measuring from the same
    // stored point until it is minDistance away.
    if (glm::length(along) < minDistance) return lastIndex;
    // The cross product points across the strip: normal (0, 1, 0) and travel (0, 0, 1) give (1, 0,
    // 0). Travel along the normal gives no usable side, and the point starts a new strip.
    const Vec3 side = glm::cross(n, along);
    const float sl = glm::length(side);
    if (sl > 1e-6f) {
      p.side = side / sl;
      p.previous = lastIndex;
    }
  }
  const int index = next_;
  next_ = (next_ + 1) % capacity;
  // Anything that joined the point being replaced now starts afresh.
  for (Point& q : points_)
    if (q.previous == index) q.previous = -1;
  // Zero marks an empty slot, so the counter steps over it when it wraps.
  p.generation = ++generation_ == 0 ? ++generation_ : generation_;
  points_[static_cast<std::size_t>(index)] = p;
  changed_ = true;
  return index;
}

void SkidMarks::clear() {
  for (Point& p : points_) p = Point{};
  next_ = 0;
  changed_ = true;
}

int SkidMarks::segmentCount() const {
  // The first point of a strip has no predecessor and isn't counted: three joined points make two
  // segments.
  return static_cast<int>(std::count_if(points_.begin(), points_.end(), [](const Point& p) { return p.previous >= 0; }));
}

const Mesh* SkidMarks::drawMesh(std::span<const Vec3>) {
  if (!changed_ && builtWidth_ == markWidth) return &mesh_;
  changed_ = false;
  builtWidth_ = markWidth;
  mesh_.positions.clear();
  mesh_.normals.clear();
  mesh_.uvs.clear();
  mesh_.colors.clear();
  mesh_.indices.clear();
  const float half = std::max(0.0f, std::isfinite(markWidth) ? markWidth : 0.0f) * 0.5f;
  for (const Point& p : points_) {
    if (p.previous < 0 || p.generation == 0) continue;
    const Point& a = points_[static_cast<std::size_t>(p.previous)];
    // The older end takes this segment's side if it began the strip.
    const Vec3 sideA = glm::length(a.side) > 0.0f ? a.side : p.side;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    const Vec3 corners[4] = {a.position - sideA * half, a.position + sideA * half, p.position + p.side * half,
                             p.position - p.side * half};
    const float alpha[4] = {a.intensity, a.intensity, p.intensity, p.intensity};
    for (int i = 0; i < 4; ++i) {
      mesh_.positions.push_back(corners[i]);
      mesh_.normals.push_back(i < 2 ? a.normal : p.normal);
      mesh_.uvs.push_back({i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
      mesh_.colors.push_back({1, 1, 1, alpha[i]});
    }
    // Two triangles share the diagonal from corner 0 to corner 2.
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.markChanged();
  return &mesh_;
}

}  // namespace engine
