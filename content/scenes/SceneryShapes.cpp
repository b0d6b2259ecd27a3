/*
 * Builds scenery meshes from a few coloured solids: tapered prisms, lumpy balls, hand-made rings
 * and scaled copies of a unit box. Variation comes from hashing the seed with small fixed numbers,
 * not from a running generator, so a seed gives the same mesh each time and one feature can change
 * without disturbing the rest. Points shared by neighbouring faces must hash the same numbers, or
 * the surface splits. Colours are baked into the faces. The natural shapes are about unit size for
 * scaling, while the container, grandstand and floodlight are in metres.
 */
#include "content/scenes/SceneryShapes.h"

#include <cmath>
#include <numbers>

#include "content/build/LowPoly.h"
#include "content/textures/Noise.h"

using namespace engine;
using content::lowpoly::face;
using content::lowpoly::quadFace;

namespace content::shapes {
namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

float hash(unsigned seed, int a, int b) { return noise::hash(static_cast<int>(seed), a, b); }
// Alpha stays as it is, and factors above 1 are not clamped.
Vec4 shade(Vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Two axes at right angles to `axis`.
void across(Vec3 axis, Vec3& u, Vec3& v) {
  // An axis near vertical takes X as its helper, since its cross product with Y would be almost
  // zero and could not be normalised. `axis` must be of unit length, which gives v unit length
  // too.
  const Vec3 side = std::abs(axis.y) > 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  u = glm::normalize(glm::cross(axis, side));
  v = glm::cross(axis, u);
}

// A frustum from p0 (radius r0) to p1 (radius r1) with `sides` facets, closed at both ends; r1 0
// makes a cone. Facets alternate a little in shade so the shape reads.
void frustum(Mesh& m, Vec3 p0, Vec3 p1, float r0, float r1, int sides, Vec4 colour, float turn = 0.0f) {
  // The ends must differ, or there is no direction to normalise.
  const Vec3 axis = glm::normalize(p1 - p0);
  Vec3 u, v;
  across(axis, u, v);
  auto ring = [&](Vec3 c, float r, int k) {
    // `turn` counts in facets, not degrees: 0.5 with 12 sides turns the shape by 15 degrees.
    const float t = kTau * (static_cast<float>(k) + turn) / static_cast<float>(sides);
    return c + (u * std::cos(t) + v * std::sin(t)) * r;
  };
  const Vec3 mid = (p0 + p1) * 0.5f;
  for (int k = 0; k < sides; ++k) {
    const Vec4 c = shade(colour, k % 2 ? 0.9f : 1.0f);
    // A tip of almost no radius gets triangles and no end cap, as quads there would collapse.
    if (r1 > 1e-4f)
      quadFace(m, ring(p0, r0, k), ring(p0, r0, k + 1), ring(p1, r1, k + 1), ring(p1, r1, k), mid, c);
    else
      face(m, ring(p0, r0, k), ring(p0, r0, k + 1), p1, mid, c);
    face(m, ring(p0, r0, k), ring(p0, r0, k + 1), p0, mid, shade(colour, 0.7f));
    if (r1 > 1e-4f) face(m, ring(p1, r1, k), ring(p1, r1, k + 1), p1, mid, shade(colour, 1.1f));
  }
}

// A lumpy ball about `radii` in size, `colour` mottled by `mottle`.
void blob(Mesh& m, Vec3 centre, Vec3 radii, unsigned seed, Vec4 colour, float mottle) {
  constexpr int kRings = 5, kSegments = 8;
  auto at = [&](int ring, int seg) {
    const float lat = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
    // Odd rings shift by half a segment. The segment wraps at 8 here and in the hash, so the last
    // column meets the first.
    const float lon = kTau * (static_cast<float>(seg % kSegments) + (ring % 2 ? 0.5f : 0.0f)) / kSegments;
    // At the poles the whole ring is one point, so it takes no lump; differing lumps would pull
    // that point apart.
    const float lump = ring == 0 || ring == kRings ? 1.0f : 0.8f + 0.4f * hash(seed, ring, seg % kSegments);
    return centre + Vec3(std::sin(lat) * std::cos(lon) * radii.x, std::cos(lat) * radii.y,
                         std::sin(lat) * std::sin(lon) * radii.z) * lump;
  };
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // Brightness runs from 1 - mottle to 1 + mottle, so 0.12 gives 0.88 to 1.12. The offset of
      // 20 keeps it apart from the lumps' hashes.
      const Vec4 c = shade(colour, 1.0f - mottle + 2.0f * mottle * hash(seed, r + 20, s));
      const int s1 = s + 1, odd = r % 2;
      // Rings are offset by half a segment, so each band is a strip of triangles.
      face(m, at(r, s + odd), at(r + 1, s), at(r + 1, s1), centre, c);
      face(m, at(r, s + odd), at(r, s1 + odd), at(r + 1, s1), centre, shade(c, 0.95f));
    }
}

const Vec4 kBark{0.36f, 0.25f, 0.16f, 1.0f};
}  // namespace

std::shared_ptr<Mesh> pine(unsigned seed, bool snow) {
  auto m = std::make_shared<Mesh>();
  // The trunk starts a little below y = 0, so uneven ground does not bare its foot.
  frustum(*m, {0, -0.05f, 0}, {0, 0.3f, 0}, 0.05f, 0.04f, 6, kBark);
  const Vec4 green = shade(Vec4(0.16f, 0.34f, 0.17f, 1.0f), 0.85f + 0.3f * hash(seed, 1, 1));
  const Vec4 white{0.93f, 0.95f, 0.99f, 1.0f};
  // Multiplying by 1.99 and cutting to a whole number adds 0 or 1 even for a hash of exactly 1, so
  // there are 3 or 4 tiers. The other counts here work the same way.
  const int tiers = 3 + static_cast<int>(hash(seed, 2, 2) * 1.99f);
  for (int i = 0; i < tiers; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(tiers);
    // Each tier starts below the tip of the one before, which leaves no gap: with four tiers the
    // first spans 0.16 to 0.58 and the second starts at 0.315. The last ends at 0.955.
    const float base = 0.16f + 0.62f * f, top = base + 0.42f - 0.12f * f;
    const float r = (0.36f - 0.24f * f) * (0.9f + 0.2f * hash(seed, 3, i));
    const float turn = hash(seed, 4, i);
    if (snow) {
      // The split lies 45% up, where a cone has 55% of its radius left, so green and white share
      // one slope. Both need the same `turn` for their facets to line up.
      const float split = base + (top - base) * 0.45f;
      frustum(*m, {0, base, 0}, {0, split, 0}, r, r * 0.55f, 8, green, turn);
      frustum(*m, {0, split, 0}, {0, top, 0}, r * 0.55f, 0.0f, 8, white, turn);
    } else {
      frustum(*m, {0, base, 0}, {0, top, 0}, r, 0.0f, 8, green, turn);
    }
  }
  return m;
}

std::shared_ptr<Mesh> broadleaf(unsigned seed, Vec4 leaves) {
  auto m = std::make_shared<Mesh>();
  frustum(*m, {0, -0.05f, 0}, {0, 0.5f, 0}, 0.06f, 0.04f, 6, kBark);
  const float lean = (hash(seed, 1, 0) - 0.5f) * 0.1f;
  // The largest ball reaches down to 0.38, so it hides the trunk's top at 0.5. The smaller two
  // take the next seeds to get lumps of their own.
  blob(*m, {lean, 0.68f, 0}, {0.34f, 0.3f, 0.34f}, seed, leaves, 0.12f);
  blob(*m, {lean + 0.16f, 0.58f, 0.08f}, {0.2f, 0.18f, 0.2f}, seed + 1, leaves, 0.12f);
  blob(*m, {lean - 0.14f, 0.6f, -0.1f}, {0.22f, 0.2f, 0.22f}, seed + 2, leaves, 0.12f);
  return m;
}

std::shared_ptr<Mesh> deadTree(unsigned seed) {
  auto m = std::make_shared<Mesh>();
  const Vec4 charred{0.10f, 0.09f, 0.09f, 1.0f};
  frustum(*m, {0, -0.05f, 0}, {0, 0.7f, 0}, 0.05f, 0.025f, 5, charred);
  const int branches = 2 + static_cast<int>(hash(seed, 1, 1) * 2.99f);
  for (int b = 0; b < branches; ++b) {
    // Branches start between 0.3 and 0.65, below the trunk's top at 0.7, so none starts in the
    // air.
    const float y = 0.3f + 0.35f * hash(seed, 2, b);
    const float a = kTau * (hash(seed, 3, b) + static_cast<float>(b) / branches);
    const Vec3 tip{std::cos(a) * 0.28f, y + 0.22f + 0.1f * hash(seed, 4, b), std::sin(a) * 0.28f};
    frustum(*m, {0, y, 0}, tip, 0.02f, 0.006f, 4, charred);
  }
  return m;
}

std::shared_ptr<Mesh> peak(unsigned seed, float snowLine, Vec4 rock) {
  constexpr int kSides = 12, kRings = 4;
  auto at = [&](int ring, int k) {
    const float h = static_cast<float>(ring) / kRings;
    // The foot's radius varies from 0.375 to 0.625, so a peak can be wider than its nominal 1 m;
    // allow for that when keeping things clear of it.
    const float taper = 0.5f * (1.0f - h) * (0.75f + 0.5f * hash(seed, ring, k % kSides));
    // The jitter is under a third of a side, so corners keep their order round the ring and faces
    // do not cross.
    const float t = kTau * (static_cast<float>(k % kSides) + 0.3f * hash(seed, ring + 9, k % kSides)) / kSides;
    return Vec3(std::cos(t) * taper, h * (0.92f + 0.08f * hash(seed, ring + 5, k % kSides)), std::sin(t) * taper);
  };
  auto m = std::make_shared<Mesh>();
  const Vec3 top{0.04f * (hash(seed, 30, 0) - 0.5f), 1.0f, 0.04f * (hash(seed, 31, 0) - 0.5f)};
  const Vec4 snow{0.94f, 0.96f, 1.0f, 1.0f};
  for (int r = 0; r < kRings; ++r)
    for (int k = 0; k < kSides; ++k) {
      // Snow is chosen a facet at a time from the band's middle height, shifted by up to 0.06,
      // which makes the edge ragged. For a line at 0.38 the second band, at 0.375, is mixed, the
      // one below is rock and those above are snow.
      const float h = (static_cast<float>(r) + 0.5f) / kRings + 0.12f * (hash(seed, r + 40, k) - 0.5f);
      const Vec4 c = h > snowLine ? snow : shade(rock, 0.8f + 0.3f * hash(seed, r + 50, k));
      const Vec3 inside{0, 0.3f, 0};
      if (r + 1 < kRings)
        quadFace(*m, at(r, k), at(r, k + 1), at(r + 1, k + 1), at(r + 1, k), inside, c);
      else
        face(*m, at(r, k), at(r, k + 1), top, inside, c);
    }
  return m;
}

std::shared_ptr<Mesh> volcano(unsigned seed) {
  constexpr int kSides = 14;
  auto m = std::make_shared<Mesh>();
  const Vec4 ash{0.16f, 0.14f, 0.14f, 1.0f}, glow{1.0f, 0.45f, 0.12f, 1.0f};
  // `salt` picks a ring's unevenness. Bands that meet must pass the same salt, radius and height
  // for their shared ring, or a crack opens between them.
  auto ring = [&](float r, float y, int k, int salt) {
    const float t = kTau * static_cast<float>(k % kSides) / kSides;
    const float rr = r * (0.85f + 0.3f * hash(seed, salt, k % kSides));
    return Vec3(std::cos(t) * rr, y, std::sin(t) * rr);
  };
  for (int k = 0; k < kSides; ++k) {
    const Vec3 inside{0, 0.3f, 0};
    quadFace(*m, ring(0.5f, 0.0f, k, 1), ring(0.5f, 0.0f, k + 1, 1), ring(0.3f, 0.55f, k + 1, 2), ring(0.3f, 0.55f, k, 2),
             inside, shade(ash, 0.85f + 0.3f * hash(seed, 3, k)));
    quadFace(*m, ring(0.3f, 0.55f, k, 2), ring(0.3f, 0.55f, k + 1, 2), ring(0.13f, 1.0f, k + 1, 4), ring(0.13f, 1.0f, k, 4),
             inside, shade(ash, 0.75f + 0.3f * hash(seed, 5, k)));
    // The crater: a throat sinking from the rim, lit from inside.
    face(*m, ring(0.13f, 1.0f, k, 4), ring(0.13f, 1.0f, k + 1, 4), {0, 0.82f, 0}, {0, 2.0f, 0}, glow);
  }
  return m;
}

std::shared_ptr<Mesh> basaltColumns(unsigned seed) {
  auto m = std::make_shared<Mesh>();
  const Vec4 basalt{0.17f, 0.16f, 0.17f, 1.0f};
  const int n = 3 + static_cast<int>(hash(seed, 0, 0) * 3.99f);
  for (int i = 0; i < n; ++i) {
    // The first column stands in the middle and the others on a circle of 0.22 round it. The
    // middle one is the tallest, as the rest are at most 0.9 long.
    const float a = kTau * static_cast<float>(i) / n, d = i == 0 ? 0.0f : 0.22f;
    const Vec3 base{std::cos(a) * d, -0.05f, std::sin(a) * d};
    const float h = i == 0 ? 1.0f : 0.35f + 0.55f * hash(seed, 1, i);
    frustum(*m, base, base + Vec3(0, h, 0), 0.13f, 0.12f, 6, shade(basalt, 0.8f + 0.4f * hash(seed, 2, i)));
  }
  return m;
}

std::shared_ptr<Mesh> iceShards(unsigned seed) {
  auto m = std::make_shared<Mesh>();
  const Vec4 ice{0.62f, 0.82f, 0.96f, 1.0f};
  const int n = 3 + static_cast<int>(hash(seed, 0, 0) * 2.99f);
  for (int i = 0; i < n; ++i) {
    const float a = kTau * (static_cast<float>(i) / n + 0.2f * hash(seed, 1, i));
    const float lean = i == 0 ? 0.0f : 0.25f + 0.2f * hash(seed, 2, i);
    const float h = i == 0 ? 1.0f : 0.45f + 0.4f * hash(seed, 3, i);
    // A lean of 0.25 to 0.45 is sideways travel for each unit of height, about 14 to 24 degrees
    // from upright. The first shard has none and stands straight.
    const Vec3 dir = glm::normalize(Vec3(std::cos(a) * lean, 1.0f, std::sin(a) * lean));
    const float r = 0.1f + 0.05f * hash(seed, 4, i);
    // Each shard runs along its own direction through the origin, so all of them cross at the
    // base. The shaft ends at 80% of the length with the radius the tip starts from.
    const Vec3 base = dir * -0.05f, shoulder = dir * (h * 0.8f);
    frustum(*m, base, shoulder, r, r * 0.9f, 6, shade(ice, 0.85f + 0.3f * hash(seed, 5, i)));
    frustum(*m, shoulder, dir * h, r * 0.9f, 0.0f, 6, shade(ice, 1.1f));
  }
  return m;
}

std::shared_ptr<Mesh> logPile(unsigned seed) {
  auto m = std::make_shared<Mesh>();
  const Vec4 wood{0.50f, 0.36f, 0.22f, 1.0f};
  const int rows[] = {3, 2, 1};
  constexpr float kR = 0.09f;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < rows[row]; ++i) {
      // Each row is centred on x = 0, so a row with one log fewer lies over the gaps below: three
      // logs stand at -0.18, 0 and 0.18, two at about -0.09 and 0.09.
      const float x = (static_cast<float>(i) - (rows[row] - 1) * 0.5f) * kR * 2.05f;
      // Rows rise by 1.75 radii, just over the 1.73 at which touching round logs would nest, so
      // they do not cut into each other.
      const float y = kR + static_cast<float>(row) * kR * 1.75f;
      const float jut = 0.06f * (hash(seed, row, i) - 0.5f);
      frustum(*m, {x, y, -0.5f + jut}, {x, y, 0.5f + jut}, kR, kR * 0.95f, 7, shade(wood, 0.8f + 0.35f * hash(seed, 7, row * 3 + i)));
    }
  return m;
}

std::shared_ptr<Mesh> tyreStack(unsigned seed) {
  auto m = std::make_shared<Mesh>();
  const Vec4 rubber{0.09f, 0.09f, 0.10f, 1.0f};
  const int n = 3 + static_cast<int>(hash(seed, 0, 0) * 2.99f);
  for (int i = 0; i < n; ++i) {
    // Tyres are 0.25 high and 0.26 apart, which leaves a thin dark gap between them.
    const float y = static_cast<float>(i) * 0.26f;
    const Vec3 off{0.04f * (hash(seed, 1, i) - 0.5f), 0, 0.04f * (hash(seed, 2, i) - 0.5f)};
    frustum(*m, off + Vec3(0, y, 0), off + Vec3(0, y + 0.25f, 0), 0.38f, 0.38f, 12, shade(rubber, 0.9f + 0.3f * hash(seed, 3, i)), 0.5f);
    // A band of colour round every other tyre, as arenas paint them.
    if (i % 2 == 0)
      frustum(*m, off + Vec3(0, y + 0.09f, 0), off + Vec3(0, y + 0.16f, 0), 0.385f, 0.385f, 12, Vec4(0.9f, 0.85f, 0.2f, 1.0f), 0.5f);
  }
  return m;
}

std::shared_ptr<Mesh> container(Vec4 colour) {
  auto m = std::make_shared<Mesh>();
  auto part = std::make_shared<Mesh>();
  lowpoly::addBox(*part, Vec3(-0.5f), Vec3(0.5f));
  lowpoly::append(*m, *part, trs({0, 1.2f, 0}, kIdentity, {2.4f, 2.4f, 6.0f}), colour);
  // Ribs run from -2.7 to 2.7 along the side. Each sinks 1 cm into the wall and stands out 3 cm,
  // so no faces coincide.
  for (int i = 0; i < 13; ++i)  // the corrugations, a shade darker
    for (float side : {-1.0f, 1.0f})
      lowpoly::append(*m, *part, trs({side * 1.21f, 1.2f, -2.7f + 0.45f * i}, kIdentity, {0.04f, 2.2f, 0.18f}), shade(colour, 0.75f));
  return m;
}

std::shared_ptr<Mesh> grandstand(unsigned seed) {
  auto m = std::make_shared<Mesh>();
  auto part = std::make_shared<Mesh>();
  lowpoly::addBox(*part, Vec3(-0.5f), Vec3(0.5f));
  const Vec4 concrete{0.62f, 0.62f, 0.64f, 1.0f}, steel{0.35f, 0.37f, 0.42f, 1.0f};
  const Vec4 crowd[] = {{0.85f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.85f, 1}, {0.95f, 0.85f, 0.25f, 1}, {0.9f, 0.9f, 0.9f, 1},
                        {0.2f, 0.7f, 0.3f, 1}};
  for (int row = 0; row < 6; ++row) {
    // Steps are solid from the ground up and rise from 0.5 to 4.5 m, each row 1 m behind the last.
    const float y = 0.5f + row * 0.8f, z = row * 1.0f;
    lowpoly::append(*m, *part, trs({0, y * 0.5f, z}, kIdentity, {20.0f, y, 1.0f}), shade(concrete, 0.9f + 0.04f * row));
    // About seven seats in ten are taken. The spots run from -9.6 to about 9.5, inside the 20 m
    // step, and the factor 4.99 keeps the colour index within the five entries.
    for (int s = 0; s < 24; ++s)
      if (hash(seed, row, s) < 0.7f)
        lowpoly::append(*m, *part, trs({-9.6f + s * 0.83f, y + 0.35f, z}, kIdentity, {0.5f, 0.7f, 0.4f}),
                        crowd[static_cast<int>(hash(seed, row + 10, s) * 4.99f)]);
  }
  for (float x : {-9.8f, 9.8f})
    for (float z : {-0.4f, 5.4f}) lowpoly::append(*m, *part, trs({x, 4.5f, z}, kIdentity, {0.2f, 9.0f, 0.2f}), steel);
  lowpoly::append(*m, *part, trs({0, 9.0f, 2.5f}, euler(-8, 0, 0), {20.5f, 0.2f, 7.0f}), steel);
  return m;
}

std::shared_ptr<Mesh> floodlight() {
  auto m = std::make_shared<Mesh>();
  auto part = std::make_shared<Mesh>();
  lowpoly::addBox(*part, Vec3(-0.5f), Vec3(0.5f));
  const Vec4 steel{0.45f, 0.47f, 0.5f, 1.0f}, lamp{1.0f, 0.98f, 0.85f, 1.0f};
  frustum(*m, {0, 0, 0}, {0, 18.0f, 0}, 0.35f, 0.2f, 6, steel);
  // The panel starts at 17.7 m, so it overlaps the mast's top at 18. The lamps sit on its -Z side,
  // which is the side to turn towards what it should seem to light; they are coloured boxes and
  // cast no light.
  lowpoly::append(*m, *part, trs({0, 18.6f, 0}, kIdentity, {3.6f, 1.8f, 0.3f}), steel);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      lowpoly::append(*m, *part, trs({-1.1f + i * 1.1f, 18.15f + j * 0.9f, -0.2f}, kIdentity, {0.9f, 0.7f, 0.1f}), lamp);
  return m;
}

}  // namespace content::shapes
