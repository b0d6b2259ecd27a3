/*
 * Generates flat-shaded scenery meshes and joins meshes together. The generated shapes are built
 * from face(), which turns each triangle away from a given inside point, so callers need not mind
 * the winding. Variation comes from the seed through the noise functions, which lets rock() and
 * cactus() rebuild the same shape with fewer faces and attach the results as coarser versions.
 */
#include "content/build/LowPoly.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "content/textures/Noise.h"

using namespace engine;

namespace content::lowpoly {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
}  // namespace

void face(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 inside, Vec4 colour) {
  // The normal's sign follows the corner order. With `inside` at the origin, (1,0,0), (0,1,0),
  // (0,0,1) give (1,1,1), which points away and is kept; the reverse order gives (-1,-1,-1), so b
  // and c are swapped and the normal flipped.
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  const float l = glm::length(n);
  // A triangle without area has no direction, so it gets an upward normal instead of a division by
  // zero.
  n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
  // Triangles share no vertices: each corner needs its own face's normal for the flat look.
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const Vec3& p : {a, b, c}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back({p.x + p.z, p.y});
    m.colors.push_back(colour);
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Cut along a-c, so the corners must run round the edge, in either direction.
void quadFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, Vec4 colour) {
  face(m, a, b, c, inside, colour);
  face(m, a, c, d, inside, colour);
}

namespace {

// A prism of `sides` (even) from p0 to p1 whose facets alternate in shade like a cactus's ribs, with a
// low dome at p1 when asked.
void ribbedLimb(Mesh& m, Vec3 p0, Vec3 p1, float radius, bool dome, Vec4 colour, int sides) {
  const Vec3 axis = glm::normalize(p1 - p0);
  // The helper must not be parallel to the axis, or the cross product vanishes; near-vertical
  // limbs therefore take x instead of y.
  const Vec3 side = std::abs(axis.y) > 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 u = glm::normalize(glm::cross(axis, side)), v = glm::cross(axis, u);
  auto ring = [&](Vec3 c, float r, int k) {
    const float t = kTau * static_cast<float>(k) / static_cast<float>(sides);
    return c + (u * std::cos(t) + v * std::sin(t)) * r;
  };
  for (int k = 0; k < sides; ++k) {
    // Alpha is left unscaled. With an odd number of sides the first and last facets would both be
    // bright, and the ribs would not alternate there.
    const Vec4 shade = colour * Vec4(Vec3(k % 2 ? 0.8f : 1.0f), 1.0f);
    const Vec3 mid = (p0 + p1) * 0.5f;
    quadFace(m, ring(p0, radius, k), ring(p0, radius, k + 1), ring(p1, radius, k + 1), ring(p1, radius, k), mid, shade);
    if (dome) {
      // For a radius of 0.3 the shoulder ring lies 0.135 above p1 and the tip 0.24.
      const Vec3 top = p1 + axis * radius * 0.8f, shoulder = p1 + axis * radius * 0.45f;
      quadFace(m, ring(p1, radius, k), ring(p1, radius, k + 1), ring(shoulder, radius * 0.7f, k + 1),
               ring(shoulder, radius * 0.7f, k), p1, shade);
      face(m, ring(shoulder, radius * 0.7f, k), ring(shoulder, radius * 0.7f, k + 1), top, p1, shade);
    }
  }
}

// Gives `m` its coarser versions, made by `make` at each of `steps` (finest first), each with the
// error it has against `m`; a step that strays no farther than the one before is left out.
template <typename Make>
void addLods(Mesh& m, std::initializer_list<int> steps, Make&& make) {
  for (int step : steps) {
    auto coarse = make(step);
    // Measured against `m` itself, not the previous step, so the errors can be compared and rise
    // strictly along the list.
    const float error = Mesh::deviation(m, *coarse);
    if (m.lods().empty() || error > m.lods().back().error) m.addLod(std::move(coarse), error);
  }
}

// A rock's lumpy icosahedron, its faces split `splits` times (0 or 1) before the lumps are pushed in.
std::shared_ptr<Mesh> rockLevel(unsigned seed, int splits) {
  // An icosahedron, its corners pushed in and out by noise, then squashed.
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  // All twelve corners are about 1.902 from the centre, so normalising keeps the edges equal.
  std::vector<Vec3> v = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                         {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
  for (Vec3& p : v) p = glm::normalize(p);
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // Keyed by edge, so the two faces beside an edge share its middle: 30 new vertices instead of
  // 60.
  std::map<std::pair<int, int>, int> middles;
  auto middle = [&](int a, int b) {
    // The pair holds references to a and b, which is valid because both parameters outlive it.
    const auto key = std::minmax(a, b);
    if (auto it = middles.find(key); it != middles.end()) return it->second;
    v.push_back(glm::normalize(v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(b)]));
    return middles[key] = static_cast<int>(v.size() - 1);
  };
  std::vector<std::array<int, 3>> split;
  for (const auto& f : faces) {
    if (splits == 0) {
      split.push_back(f);
      continue;
    }
    const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
    // Three corner triangles and the central one, so 20 faces become 80.
    split.insert(split.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
  }
  for (Vec3& p : v) {
    // Sampled by position on the unit sphere, so the twelve original corners move alike at either
    // split count and the coarse rock fits the fine one. A lump of 0 gives a radius of 0.35, a
    // lump of 1 gives 0.65.
    const float lump = noise::value(p.x * 1.7f + 5.0f, p.z * 1.7f + p.y * 1.3f + 5.0f, seed);
    p *= 0.5f * (0.7f + 0.6f * lump);
    p.y = p.y * 0.62f + 0.12f;  // squashed, and sunk a little into the ground
  }
  auto m = std::make_shared<Mesh>();
  // Where the shift in y has put the rock's centre.
  const Vec3 inside{0, 0.12f, 0};
  for (const auto& f : split)
    face(*m, v[static_cast<std::size_t>(f[0])], v[static_cast<std::size_t>(f[1])], v[static_cast<std::size_t>(f[2])], inside);
  return m;
}

std::shared_ptr<Mesh> cactusLevel(unsigned seed, float height, int sides) {
  auto m = std::make_shared<Mesh>();
  const Vec4 green{1.0f};
  const float r = 0.075f * height;
  // The trunk stops short to leave room for its dome: a height of 4 gives r = 0.3, a trunk top at
  // 3.7 and a tip at 3.94.
  ribbedLimb(*m, {0, -0.2f, 0}, {0, height - r, 0}, r, true, green, sides);
  // A hash of 0.2 gives one arm and 0.9 gives three; the factor stays below 3 so that a hash of 1
  // cannot give four.
  const int arms = 1 + static_cast<int>(noise::hash(static_cast<int>(seed), 1, 7) * 2.99f);
  // No hash here depends on `sides`, so the coarser versions keep their arms in the same places.
  for (int a = 0; a < arms; ++a) {
    const float at = height * (0.35f + 0.25f * noise::hash(static_cast<int>(seed), a, 8));
    const float turn = kTau * (noise::hash(static_cast<int>(seed), a, 9) + static_cast<float>(a) / arms);
    const Vec3 out{std::cos(turn), 0, std::sin(turn)};
    const Vec3 elbow = Vec3(0, at, 0) + out * (height * 0.2f);
    const float ar = r * 0.72f;
    ribbedLimb(*m, Vec3(0, at, 0), elbow, ar, false, green, sides);
    // Starts one arm radius below the elbow, to cover the open end of the horizontal part.
    ribbedLimb(*m, elbow - Vec3(0, ar, 0), elbow + Vec3(0, height * (0.18f + 0.12f * noise::hash(static_cast<int>(seed), a, 10)), 0),
               ar, true, green, sides);
  }
  return m;
}
}  // namespace

std::shared_ptr<Mesh> rock(unsigned seed) {
  auto m = rockLevel(seed, 1);
  addLods(*m, {0}, [&](int splits) { return rockLevel(seed, splits); });
  return m;
}

std::shared_ptr<Mesh> cactus(unsigned seed, float height) {
  auto m = cactusLevel(seed, height, 8);
  // Both counts are even, as the alternating ribs need.
  addLods(*m, {6, 4}, [&](int sides) { return cactusLevel(seed, height, sides); });
  return m;
}

std::shared_ptr<Mesh> mesa(unsigned seed) {
  constexpr int kSides = 10;
  std::array<float, kSides> radius{};
  // One radius for each corner, used again by every tier, so bulges and hollows run the full
  // height.
  for (int k = 0; k < kSides; ++k) radius[static_cast<std::size_t>(k)] = 0.5f * (0.78f + 0.4f * noise::hash(k, 0, seed));
  // Tiers from the foot up: a scree slope, the cliff, a ledge and the cap rock.
  const std::array<std::pair<float, float>, 5> tiers = {{{0.0f, 1.35f}, {0.22f, 1.0f}, {0.78f, 0.93f}, {0.82f, 0.84f}, {1.0f, 0.8f}}};
  auto at = [&](int k, std::size_t tier) {
    // The remainder takes corner 10 back to corner 0, so the last facet meets the first exactly.
    const float t = kTau * static_cast<float>(k % kSides) / kSides;
    const float rr = radius[static_cast<std::size_t>(k % kSides)] * tiers[tier].second;
    return Vec3(std::cos(t) * rr, tiers[tier].first, std::sin(t) * rr);
  };
  auto m = std::make_shared<Mesh>();
  for (std::size_t tier = 0; tier + 1 < tiers.size(); ++tier)
    for (int k = 0; k < kSides; ++k) {
      const Vec3 inside{0, (tiers[tier].first + tiers[tier + 1].first) * 0.5f, 0};
      quadFace(*m, at(k, tier), at(k + 1, tier), at(k + 1, tier + 1), at(k, tier + 1), inside);
    }
  for (int k = 0; k < kSides; ++k) {
    face(*m, at(k, tiers.size() - 1), at(k + 1, tiers.size() - 1), {0, 1, 0}, {0, 0.5f, 0});
    face(*m, at(k, 0), at(k + 1, 0), {0, 0, 0}, {0, 0.5f, 0});  // closed underneath, for its shadow
  }
  return m;
}

void addBox(Mesh& m, Vec3 lo, Vec3 hi) {
  const Vec3 c = (lo + hi) * 0.5f;
  // The bits of i choose the corner, 1 for x, 2 for y and 4 for z: 5 is (hi.x, lo.y, hi.z). Each
  // row of `faces` goes round one side, and quadFace() settles which way it faces.
  auto p = [&](int i) { return Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& f : faces) quadFace(m, p(f[0]), p(f[1]), p(f[2]), p(f[3]), c);
}

void append(Mesh& m, const Mesh& part, const Mat4& transform, Vec4 colour) {
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::mat3 turn = glm::mat3(transform);
  // Each attribute is judged by its count. One that the part lacks is filled with a default, so an
  // incomplete part still adds equally many of each.
  const bool normals = part.normals.size() == part.positions.size(), uvs = part.uvs.size() == part.positions.size(),
             colours = part.colors.size() == part.positions.size();
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    m.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1.0f)));
    m.normals.push_back(normals ? glm::normalize(turn * part.normals[i]) : Vec3(0, 1, 0));
    m.uvs.push_back(uvs ? part.uvs[i] : Vec2(0.0f));
    m.colors.push_back((colours ? part.colors[i] : Vec4(1.0f)) * colour);
  }
  // The part's indices count from its own first vertex: with 100 vertices already in `m`, 5
  // becomes 105. `part` must not be `m`, which grows during these loops.
  for (std::uint32_t i : part.indices) m.indices.push_back(base + i);
}

}  // namespace content::lowpoly
