/*
 * Builds triangle meshes, repairs them, cuts them into grid pieces and holds their coarser levels.
 * The shape generators append through addVertex() and addTriangle(), which keep the attribute
 * arrays parallel and the winding consistent, so they can list corners in either order. Levels are
 * stored in order of rising error, which lodFor() needs for its search and addLod() enforces.
 * Bounds are cached against the mesh's version, so whoever edits positions after reading the
 * bounds has to mark the mesh changed.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Front faces wind clockwise seen from outside in our left-handed world, which is
// cross(b - a, c - a) along the outward normal. Generators add triangles through here.
void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The corner normals say which way is out, so they must be set before the triangle is added.
  // When the face's cross product points against their sum, two corners are swapped.
  const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
  const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(face, n) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Appends one entry to each of the three arrays, so the returned index is valid in all of them.
std::uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// A flat quad from four corners in order around its edge.
void addQuad(Mesh& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
  // Each quad gets four vertices of its own: sharing them with a neighbouring face would share the
  // normal too and round off the edge.
  const auto a = addVertex(m, p0, n, {0, 0});
  const auto b = addVertex(m, p1, n, {1, 0});
  const auto c = addVertex(m, p2, n, {1, 1});
  const auto d = addVertex(m, p3, n, {0, 1});
  addTriangle(m, a, b, c);
  addTriangle(m, a, c, d);
}

int atLeast(int v, int lo, const char* what) {
  if (v >= lo) return v;
  Log::warning(std::string("Mesh: ") + what + " " + std::to_string(v) + " raised to " + std::to_string(lo));
  return lo;
}
}  // namespace

// Copies the geometry but not the levels of detail or the cached bounds. A copy that gets edited
// thus doesn't go on drawing coarser versions of the old shape.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      colors(o.colors),
      indices(o.indices),
      subMeshes(o.subMeshes) {}

Bounds Mesh::bounds() const {
  if (boundsVersion_ == version_) return bounds_;
  // Recorded before the empty case returns, so an empty mesh is cached as well.
  boundsVersion_ = version_;
  if (positions.empty()) return bounds_ = Bounds{};
  // Starts inside out so that the first point sets both corners.
  Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  for (const Vec3& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return bounds_ = b;
}

// Sums the unnormalised cross product of each face into its corners. Its length is twice the
// face's area, so large faces weigh more, and triangles that share a vertex are smoothed across
// it.
void Mesh::recalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Triangles that point past the vertices are skipped here, so this may run before validate().
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float l = glm::length(n);
    // A vertex used by no triangle, or whose faces cancel out, gets an upward normal instead of a
    // division by zero.
    n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
  }
  markChanged();
}

// Returns true when nothing was wrong. Otherwise it repairs the mesh in place, warns once and
// returns false: bad triangles, leftover indices and attribute arrays of the wrong length are
// dropped.
bool Mesh::validate() {
  const std::size_t n = positions.size();
  std::vector<std::uint32_t> kept;
  kept.reserve(indices.size());
  bool ok = indices.size() % 3 == 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n)
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    else
      ok = false;
  }
  // An empty array is a valid way of having no such attribute; only a partly filled one is a
  // fault.
  if (normals.size() != n && !normals.empty()) ok = false, normals.clear();
  if (uvs.size() != n && !uvs.empty()) ok = false, uvs.clear();
  if (colors.size() != n && !colors.empty()) ok = false, colors.clear();
  for (const SubMesh& s : subMeshes)
    if (static_cast<std::uint64_t>(s.start) + s.count > kept.size()) ok = false;
  if (!ok) {
    Log::warning("Mesh: dropped indices or attributes that don't match its " + std::to_string(n) + " vertices");
    // Dropping triangles shifts those after them, so the old ranges would name the wrong ones.
    // With 10 indices, 9 are kept, the sizes differ and the ranges go; subMesh() then treats the
    // whole mesh as one. If nothing was dropped, the next line removes just the ranges that run
    // past the end.
    if (kept.size() != indices.size()) subMeshes.clear();
    std::erase_if(subMeshes, [&](const SubMesh& s) { return static_cast<std::uint64_t>(s.start) + s.count > kept.size(); });
    indices = std::move(kept);
    markChanged();
  }
  return ok;
}

// A mesh with no ranges acts as one sub-mesh over all its indices. An index out of range gives an
// empty range, which draws nothing.
SubMesh Mesh::subMesh(int i) const {
  if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  if (i < 0 || i >= static_cast<int>(subMeshes.size())) return {0, 0};
  return subMeshes[static_cast<std::size_t>(i)];
}

bool Mesh::addLod(std::shared_ptr<const Mesh> coarser, float error) {
  // Tests run in order, so the pointer is checked before it is read. The first level's error must
  // be above 0 and each later one above the level before it. Sub-mesh counts must agree because
  // materials are matched to sub-meshes by position.
  const char* fault = !coarser || coarser.get() == this || coarser->positions.empty() ? "an empty level"
                      : !std::isfinite(error) || error <= (lods_.empty() ? 0.0f : lods_.back().error)
                          ? "a level no coarser than the one before"
                      : coarser->subMeshCount() != subMeshCount() ? "a level with other sub-meshes"
                                                                  : nullptr;
  if (fault) {
    Log::warning(std::string("Mesh: skipped ") + fault);
    return false;
  }
  lods_.push_back({std::move(coarser), error});
  return true;
}

// Counts the leading levels within the tolerance. With errors 0.01, 0.03 and 0.1, a tolerance of
// 0.05 gives 2; below 0.01 it gives 0, the mesh itself.
int Mesh::lodFor(float tolerance) const {
  int level = 0;
  while (level < static_cast<int>(lods_.size()) && lods_[static_cast<std::size_t>(level)].error <= tolerance) ++level;
  return level;
}

// Level 1 is lods_[0], as level 0 is this mesh. A level past the last also gives this mesh, not
// the coarsest one. The reference is good only while this mesh lives and keeps the level.
const Mesh& Mesh::lod(int level) const {
  if (level <= 0 || level > static_cast<int>(lods_.size())) return *this;
  return *lods_[static_cast<std::size_t>(level - 1)].mesh;
}

namespace {
// The point of triangle abc nearest to p (by the triangle's regions: corners, edges, inside).
Vec3 nearestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  // p lies behind a along both edges, so a is nearest. The tests for b and c below work the same
  // way.
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // p lies outside edge ab but between its ends. For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p =
  // (1,-2,0), d1 = 4 and d3 = -12, so the fraction is 4 / 16 and the point is (1,0,0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Past the corners and edges, p projects inside the triangle. va, vb and vc are then the weights
  // of a, b and c once divided by their sum.
  const float sum = va + vb + vc;
  if (!(sum > 0.0f)) return a;  // a degenerate triangle
  return a + ab * (vb / sum) + ac * (vc / sum);
}

template <typename F>
void forEachTriangle(const Mesh& m, F&& f) {
  // Triangles with an index past the vertices are passed over, so meshes that haven't been
  // validated can be measured.
  const std::size_t n = m.positions.size();
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
    if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
      f(m.positions[m.indices[i]], m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]);
}

// The farthest a sample of `from`'s surface lies from `to`'s.
float farthestFrom(const Mesh& from, const Mesh& to) {
  // Gathered into a flat list once, since each sample may look through many of them. Distances
  // stay squared until the final root.
  std::vector<std::array<Vec3, 3>> triangles;
  forEachTriangle(to, [&](Vec3 a, Vec3 b, Vec3 c) { triangles.push_back({a, b, c}); });
  float worst = 0.0f;
  std::size_t hint = 0;  // the triangle nearest the sample before
  auto reach = [&](Vec3 p) {
    auto distance2 = [&](std::size_t i) {
      const Vec3 d = p - nearestOnTriangle(p, triangles[i][0], triangles[i][1], triangles[i][2]);
      return glm::dot(d, d);
    };
    // A sample with any triangle nearer than the worst so far cannot raise it, and neighbouring
    // samples mostly share their nearest triangle, the triangles beside it in the list being
    // mostly beside it on the surface too: so the search starts there and works outwards, and
    // most samples end after a few triangles.
    const std::size_t n = triangles.size();
    // With no triangles to measure against, a sample counts as enormously far, so an empty mesh
    // never looks like a close match.
    float nearest = n ? distance2(hint) : std::numeric_limits<float>::max();
    const std::size_t from = hint;
    for (std::size_t k = 1; k < n && nearest > worst; ++k) {
      // Alternates to either side of the start: from 10 it tries 11, 9, 12, 8 and so on, wrapping
      // at the ends. Over k = 1 to n - 1 this visits each other triangle once. Adding n before
      // subtracting keeps the unsigned index from going below zero.
      const std::size_t i = k % 2 ? (from + (k + 1) / 2) % n : (from + n - (k / 2) % n) % n;
      if (const float d = distance2(i); d < nearest) {
        nearest = d;
        hint = i;
      }
    }
    // After an early stop `nearest` is no more than `worst`, so this leaves it unchanged.
    worst = std::max(worst, nearest);
  };
  forEachTriangle(from, [&](Vec3 a, Vec3 b, Vec3 c) {
    // Seven samples a triangle: corners, edge middles and centre. The result is therefore an
    // estimate that can miss a larger gap between samples.
    for (const Vec3& p : {a, b, c, (a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f, (a + b + c) / 3.0f}) reach(p);
  });
  return std::sqrt(worst);
}
}  // namespace

// Measured both ways because one way can hide a difference: a small patch lying on a large plane
// is 0 from the plane, while the plane's far corners are a long way from the patch.
float Mesh::deviation(const Mesh& a, const Mesh& b) { return std::max(farthestFrom(a, b), farthestFrom(b, a)); }

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      const Vec3 n = axes[a] * s;
      // The face's two other axes, found by wrapping round: for the y faces, u runs along z and v
      // along x.
      const Vec3 u = axes[(a + 1) % 3] * h[(a + 1) % 3];
      const Vec3 v = axes[(a + 2) % 3] * h[(a + 2) % 3];
      const Vec3 c = n * h[a];
      addQuad(*m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
  segments = atLeast(segments, 3, "sphere segments");
  rings = atLeast(rings, 2, "sphere rings");
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // One vertex more than there are segments: the last repeats the first position with u = 1, so
    // the texture doesn't run backwards across the closing strip.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      addVertex(*m, n * radius, n,
                {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      // At each pole a whole row of vertices shares one point, so one triangle of each cell there
      // has no area and is left out. 8 segments and 4 rings make 45 vertices and 48 triangles.
      if (r > 0) addTriangle(*m, a, a + row, a + 1);
      if (r < rings - 1) addTriangle(*m, a + 1, a + row, a + row + 1);
    }
  return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
  segments = atLeast(segments, 3, "cylinder segments");
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    const float t = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const Vec3 n{std::cos(t), 0, std::sin(t)};
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    // Vertices go in pairs, bottom then top, so even indices are at the bottom and step s starts
    // at 2 * s below.
    addVertex(*m, n * radius + Vec3(0, -h, 0), n, {u, 0});
    addVertex(*m, n * radius + Vec3(0, h, 0), n, {u, 1});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    const std::uint32_t a = s * 2;
    addTriangle(*m, a, a + 1, a + 3);
    addTriangle(*m, a, a + 3, a + 2);
  }
  // The caps repeat the rim with normals along y; reusing the side's vertices would shade the edge
  // as if it were round.
  for (float side : {1.0f, -1.0f}) {
    const Vec3 n{0, side, 0};
    const auto centre = addVertex(*m, {0, side * h, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float t = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      addVertex(*m, {std::cos(t) * radius, side * h, std::sin(t) * radius}, n,
                {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
      addTriangle(*m, centre, centre + 1 + s, centre + 2 + s);
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int subdivisions) {
  auto m = terrain(width, depth, subdivisions, [](float, float) { return 0.0f; });
  // terrain() starts at the origin and grows towards positive x and z, so this moves the middle to
  // the origin.
  for (Vec3& p : m->positions) p -= Vec3(width * 0.5f, 0, depth * 0.5f);
  return m;
}

// The base sits at y = 0, not centred in height, and the ramp rises towards positive z.
std::shared_ptr<Mesh> Mesh::wedge(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  const float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
  addQuad(*m, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, -1, 0});
  addQuad(*m, {-x, 0, z}, {x, 0, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
  // At right angles to the ramp, which runs along (0, size.y, size.z).
  const Vec3 slope = glm::normalize(Vec3(0, size.z, -size.y));
  addQuad(*m, {-x, 0, -z}, {x, 0, -z}, {x, y, z}, {-x, y, z}, slope);
  for (float side : {1.0f, -1.0f}) {
    const Vec3 n{side, 0, 0};
    const auto a = addVertex(*m, {side * x, 0, -z}, n, {0, 0});
    const auto b = addVertex(*m, {side * x, 0, z}, n, {1, 0});
    const auto c = addVertex(*m, {side * x, y, z}, n, {1, 1});
    addTriangle(*m, a, b, c);
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::terrain(float width, float depth, int resolution,
                                    const std::function<float(float, float)>& height) {
  resolution = atLeast(resolution, 1, "terrain resolution");
  auto m = std::make_shared<Mesh>();
  const float dx = width / static_cast<float>(resolution), dz = depth / static_cast<float>(resolution);
  // A missing height function means flat ground, and a non-finite height becomes 0 so that it
  // can't spoil positions and normals.
  auto heightAt = [&](float x, float z) {
    const float v = height ? height(x, z) : 0.0f;
    return std::isfinite(v) ? v : 0.0f;
  };
  for (int j = 0; j <= resolution; ++j)
    for (int i = 0; i <= resolution; ++i) {
      const float x = dx * static_cast<float>(i), z = dz * static_cast<float>(j);
      // A terrain of no width or depth has a step of 0, which the slopes below would divide by.
      const float ex = dx != 0.0f ? dx : 1.0f, ez = dz != 0.0f ? dz : 1.0f;
      // The slope comes from the heights one step to either side, so `height` is also called just
      // outside the terrain and must cope with that. For a height of 0.5 * x, sx is 0.5 and the
      // normal leans to (-0.5, 1, 0) before scaling.
      const float sx = (heightAt(x + ex, z) - heightAt(x - ex, z)) / (2.0f * ex);
      const float sz = (heightAt(x, z + ez) - heightAt(x, z - ez)) / (2.0f * ez);
      addVertex(*m, {x, heightAt(x, z), z}, glm::normalize(Vec3(-sx, 1.0f, -sz)),
                {static_cast<float>(i) / static_cast<float>(resolution), static_cast<float>(j) / static_cast<float>(resolution)});
    }
  const auto row = static_cast<std::uint32_t>(resolution + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(resolution); ++j)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(resolution); ++i) {
      const std::uint32_t a = j * row + i;
      addTriangle(*m, a, a + row, a + row + 1);
      addTriangle(*m, a, a + row + 1, a + 1);
    }
  return m;
}

// Faces negative z.
std::shared_ptr<Mesh> Mesh::quad(float size) {
  auto m = std::make_shared<Mesh>();
  const float h = size * 0.5f;
  addQuad(*m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
  return m;
}

namespace {
// The next level's count: about 0.7 of `n`, not below `least` nor above `n`.
int coarser(int n, int least) {
  // The outer min stops a count already under `least` from growing. From 24 with a least of 6 the
  // counts run 17, 12, 8, 6 and then stay at 6, which ends the callers' loops.
  return std::min(n, std::max(least, static_cast<int>(std::lround(static_cast<float>(n) * 0.7f))));
}
}  // namespace

std::shared_ptr<Mesh> Mesh::sphereWithLods(float radius, int segments, int rings) {
  auto m = sphere(radius, segments, rings);
  // Repeats the limits sphere() applied to its own copies, so the levels start from the counts
  // really drawn.
  segments = std::max(segments, 3), rings = std::max(rings, 2);
  // A facet's middle sits inside the sphere by the sag across both its steps.
  auto sag = [r = std::abs(radius)](int s, int n) {
    // Half a step is pi / s around and pi / (2 * n) from pole to pole. For r = 1, s = 12 and n = 6
    // both cosines are 0.966, so the sag is about 0.067.
    return r * (1.0f - std::cos(kPi / static_cast<float>(s)) * std::cos(kPi / (2.0f * static_cast<float>(n))));
  };
  // Goes on while either count still shrinks: 24 by 16 gives 17 by 11, 12 by 8, 8 by 6 and 6 by 4.
  for (int s = coarser(segments, 6), n = coarser(rings, 4); s < segments || n < rings;
       segments = s, rings = n, s = coarser(s, 6), n = coarser(n, 4))
    m->addLod(sphere(radius, s, n), sag(s, n));
  return m;
}

std::shared_ptr<Mesh> Mesh::cylinderWithLods(float radius, float height, int segments) {
  auto m = cylinder(radius, height, segments);
  // Only the steps around matter here, as the sides are straight along the height.
  for (int s = coarser(segments, 6); s < segments; segments = s, s = coarser(s, 6))
    m->addLod(cylinder(radius, height, s), std::abs(radius) * (1.0f - std::cos(kPi / static_cast<float>(s))));
  return m;
}

// Sorts whole triangles into square cells of the x-z plane, ignoring height, and returns one mesh
// per cell that got any. Vertices used by several pieces are copied into each. The result is empty
// for a cell size that isn't positive and finite or for a mesh with no vertices. Levels of detail
// are not passed on.
std::vector<std::shared_ptr<Mesh>> Mesh::split(float cell) const {
  std::vector<std::shared_ptr<Mesh>> out;
  if (!(cell > 0.0f) || !std::isfinite(cell) || positions.empty()) return out;
  std::vector<Vec3> n = normals;
  if (n.size() != positions.size()) {
    // Missing normals are worked out on the whole mesh, not per piece, so shading matches on both
    // sides of a cut.
    Mesh copy(*this);
    copy.recalculateNormals();
    n = copy.normals;
  }
  struct Piece {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  };
  // Must be a container whose elements stay put: lastPiece and Taken::piece point into it while
  // pieces are still being added. Its ordering also makes the output order depend only on the
  // cells.
  std::map<std::pair<long, long>, Piece> pieces;
  // Where each vertex went, per piece that took it: a short chain per vertex (a vertex lies in a
  // piece or two), instead of a map per piece that allocates for every vertex.
  struct Taken {
    const Piece* piece;
    std::uint32_t at;
    std::int32_t next;
  };
  std::vector<std::int32_t> firstTaken(positions.size(), -1);
  std::vector<Taken> taken;
  taken.reserve(positions.size());
  // Returns vertex i's index within piece p, copying it over on first use. The new record goes to
  // the front of the vertex's chain, where -1 marks the end.
  auto take = [&](Piece& p, std::uint32_t i) {
    for (std::int32_t k = firstTaken[i]; k >= 0; k = taken[static_cast<std::size_t>(k)].next)
      if (taken[static_cast<std::size_t>(k)].piece == &p) return taken[static_cast<std::size_t>(k)].at;
    const auto at = static_cast<std::uint32_t>(p.mesh->positions.size());
    p.mesh->positions.push_back(positions[i]);
    p.mesh->normals.push_back(n[i]);
    if (uvs.size() == positions.size()) p.mesh->uvs.push_back(uvs[i]);
    if (colors.size() == positions.size()) p.mesh->colors.push_back(colors[i]);
    taken.push_back({&p, at, firstTaken[i]});
    firstTaken[i] = static_cast<std::int32_t>(taken.size() - 1);
    return at;
  };
  std::pair<long, long> lastKey;
  Piece* lastPiece = nullptr;
  for (int s = 0; s < subMeshCount(); ++s) {
    const SubMesh sm = subMesh(s);
    const std::size_t end = std::min<std::size_t>(indices.size(), std::size_t(sm.start) + sm.count);
    for (std::size_t t = sm.start; t + 3 <= end; t += 3) {
      const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
      if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
      const Vec3 centre = (positions[a] + positions[b] + positions[c]) / 3.0f;
      // The centre picks the cell, so triangles aren't cut and may stick out over a cell's edge.
      // Rounding down keeps cells even across zero: with a cell of 10, x = -0.5 falls in cell -1
      // and not in 0.
      const std::pair<long, long> key{std::lround(std::floor(centre.x / cell)), std::lround(std::floor(centre.z / cell))};
      if (!lastPiece || key != lastKey) lastPiece = &pieces[lastKey = key];  // neighbours mostly share one
      Piece& p = *lastPiece;
      auto& subs = p.mesh->subMeshes;
      // Sub-meshes a piece has no triangles of stay in it, empty, so the renderer's materials still line up.
      while (subs.size() <= static_cast<std::size_t>(s))
        subs.push_back({static_cast<std::uint32_t>(p.mesh->indices.size()), 0});
      p.mesh->indices.insert(p.mesh->indices.end(), {take(p, a), take(p, b), take(p, c)});
      // The last entry is sub-mesh s, because sub-meshes are taken in order and the loop above has
      // just filled the list up to it. That also keeps each one's triangles in a single run.
      subs.back().count += 3;
    }
  }
  for (auto& [key, p] : pieces) {
    // Fills in the sub-meshes after the last one this piece had triangles of.
    while (p.mesh->subMeshes.size() < static_cast<std::size_t>(subMeshCount()))
      p.mesh->subMeshes.push_back({static_cast<std::uint32_t>(p.mesh->indices.size()), 0});
    // A source without ranges gives pieces without them, rather than with one made up above.
    if (subMeshes.empty()) p.mesh->subMeshes.clear();
    out.push_back(std::move(p.mesh));
  }
  return out;
}

}  // namespace engine
