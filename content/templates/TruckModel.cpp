/*
 * Generates the truck's meshes in code. Side profiles are pushed out across the truck into solids,
 * and panels, bars and boxes are added in places worked out from the profiles' corners. truckBody
 * gathers faces by material, then joins the groups into one mesh whose sub-meshes run in step with
 * its material list; tyre revolves a section and adds lugs and rims. Corner order is the contract
 * that holds it together: the helpers take profiles as counter-clockwise and mostly convex, and
 * truckBody picks edges by corner number.
 */
#include "content/templates/TruckModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/build/Builder.h"
#include "content/build/LowPoly.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::trucks {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
using lowpoly::face;
using lowpoly::quadFace;

// A side profile: points (z, y) counter-clockwise with z ahead and y up.
using Profile = std::vector<Vec2>;

// The order must match the materials array in truckBody, which is indexed by these values; kParts
// stays last as the count.
enum Part { Paint, CabPaint, Trim, Glass, Chrome, Lamp, TailLamp, Amber, Checker, kParts };

struct Parts {
  std::array<Mesh, kParts> mesh;
  Mesh& operator[](Part p) { return mesh[static_cast<std::size_t>(p)]; }
};

// Turns a profile point into truck space: its first coordinate is the length along z, its second
// the height.
Vec3 at(float x, Vec2 p) { return {x, p.y, p.x}; }
// The normal on the right of the edge a-b, which is outside only for a counter-clockwise profile:
// (0, 0) to (1, 0) gives (0, -1), down from an underside. The two points must differ, or there is
// no direction to normalise.
Vec2 outward(Vec2 a, Vec2 b) { return glm::normalize(Vec2(b.y - a.y, a.x - b.x)); }
// The mean of the corners, which lies inside any convex profile; that is all its callers need to
// tell inward from outward.
Vec2 centroid(const Profile& p) {
  Vec2 c{0.0f};
  for (const Vec2& v : p) c += v;
  return c / static_cast<float>(p.size());
}

// The profile moved in by `by` on every edge.
Profile inset(const Profile& p, float by) {
  const std::size_t n = p.size();
  Profile out(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Each new corner is where the two neighbouring edges meet once both have moved in. For a unit
    // square's corner at (0, 0) and `by` 0.1, the lines become x = 0.1 and y = 0.1, and so does
    // the corner. Count and order are kept, which lets prism join corner k to corner k. `by` must
    // stay small against the profile, or opposite edges pass each other.
    const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    const Vec2 n1 = outward(a, b), n2 = outward(b, c);
    const float c1 = glm::dot(b, n1) - by, c2 = glm::dot(b, n2) - by;
    const float det = n1.x * n2.y - n1.y * n2.x;
    // Parallel neighbours have no single crossing, so the corner simply moves straight in.
    out[i] = std::abs(det) < 1e-6f ? b - n1 * by : Vec2((c1 * n2.y - c2 * n1.y) / det, (n1.x * c2 - n2.x * c1) / det);
  }
  return out;
}

// The part of a convex profile at or above height y.
Profile above(const Profile& p, float y) {
  Profile out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    if (a.y >= y) out.push_back(a);
    // Added only where the edge crosses the height, so b.y - a.y cannot be zero here. A profile
    // wholly below y comes out empty, which sidePanel ignores.
    if ((a.y >= y) != (b.y >= y)) out.push_back(a + (b - a) * ((y - a.y) / (b.y - a.y)));
  }
  return out;
}

// A convex profile pushed out across x to +-half, its side edges bevelled by `bevel`.
void prism(Mesh& m, const Profile& p, float half, float bevel, float x0 = 0.0f) {
  // The full profile runs between -xb and xb, then narrows to the inset one at the full half
  // width. A tub of half width 1.08 and bevel 0.07 is straight out to 1.01 and slopes over the
  // last 0.07.
  const Profile in = inset(p, bevel);
  const Vec2 c = centroid(p);
  const Vec3 inside{x0, c.y, c.x};
  const float xb = half - bevel;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const std::size_t j = (k + 1) % p.size();
    quadFace(m, at(x0 - xb, p[k]), at(x0 - xb, p[j]), at(x0 + xb, p[j]), at(x0 + xb, p[k]), inside);
    for (float s : {-1.0f, 1.0f})
      quadFace(m, at(x0 + s * xb, p[k]), at(x0 + s * xb, p[j]), at(x0 + s * half, in[j]), at(x0 + s * half, in[k]), inside);
  }
  // The end caps are fans from corner 0, which is why the profile has to be convex.
  for (float s : {-1.0f, 1.0f})
    for (std::size_t k = 1; k + 1 < in.size(); ++k) face(m, at(x0 + s * half, in[0]), at(x0 + s * half, in[k]), at(x0 + s * half, in[k + 1]), inside);
}

// A flat panel on the face over edge a-b of a profile: from t0 to t1 along the edge, x0 to x1 across,
// standing `lift` off it.
void panel(Mesh& m, Vec2 a, Vec2 b, float t0, float t1, float x0, float x1, float lift = 0.008f) {
  const Vec2 n = outward(a, b);
  const Vec2 p0 = a + (b - a) * t0 + n * lift, p1 = a + (b - a) * t1 + n * lift;
  // A point one unit behind the panel, so that the face is turned outward whichever way its
  // corners run.
  const Vec3 inside = at((x0 + x1) * 0.5f, (p0 + p1) * 0.5f - n);
  quadFace(m, at(x0, p0), at(x0, p1), at(x1, p1), at(x1, p0), inside);
}

// A convex polygon lying flat on the side of a profile at x, facing away from the truck.
void sidePanel(Mesh& m, const Profile& p, float x) {
  if (p.size() < 3) return;
  const Vec2 c = centroid(p);
  // One unit towards the truck's middle from the panel; the sign of x decides which side it faces.
  const Vec3 inside{x - (x > 0 ? 1.0f : -1.0f), c.y, c.x};
  for (std::size_t k = 1; k + 1 < p.size(); ++k) face(m, at(x, p[0]), at(x, p[k]), at(x, p[k + 1]), inside);
}

// A bar along the segment a-b with a square section `size` wide.
void bar(Mesh& m, Vec3 a, Vec3 b, float size) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  // Too short to have a direction to turn the box along.
  if (len < 1e-5f) return;
  Mesh unit;
  lowpoly::addBox(unit, Vec3(-0.5f), Vec3(0.5f));
  // A unit cube stretched along z and turned onto the segment. A nearly upright bar takes z as its
  // up vector, since y would be almost parallel to its own direction.
  lowpoly::append(m, unit, trs((a + b) * 0.5f, lookRotation(d, std::abs(d.y) > 0.99f * len ? Vec3(0, 0, 1) : Vec3(0, 1, 0)),
                               {size, size, len}));
}

// A fender flare arching over a wheel: `segments` flat pieces from the front of the wheel over to its back.
void flare(Mesh& m, float x0, float x1, Vec2 centre, float inner, float outer) {
  constexpr int kSegments = 6;
  constexpr float kFrom = 0.12f, kTo = 0.88f;  // of a half turn: the flare leaves the wheel's front and back open
  for (int k = 0; k < kSegments; ++k) {
    // Angles start at the front (+z) and rise over the top, from 21.6 to 158.4 degrees in six
    // steps of 22.8.
    const float a0 = std::numbers::pi_v<float> * (kFrom + (kTo - kFrom) * static_cast<float>(k) / kSegments);
    const float a1 = std::numbers::pi_v<float> * (kFrom + (kTo - kFrom) * static_cast<float>(k + 1) / kSegments);
    auto ring = [&](float a, float r) { return centre + Vec2(std::cos(a), std::sin(a)) * r; };
    const Profile piece{ring(a0, inner), ring(a0, outer), ring(a1, outer), ring(a1, inner)};
    // Pieces are convex quads in the side plane: a small prism each.
    Profile ccw = piece;
    // Twice the signed area. A negative sum means the corners run clockwise, and prism would then
    // take its bevel outward instead of inward.
    float area = 0.0f;
    for (std::size_t i = 0; i < ccw.size(); ++i) {
      const Vec2 a = ccw[i], b = ccw[(i + 1) % ccw.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(ccw.begin(), ccw.end());
    prism(m, ccw, (x1 - x0) * 0.5f, 0.015f, (x0 + x1) * 0.5f);
  }
}

// The profiles are in truck space with their heights already lifted; the widths are measured from
// the centre line to one side.
struct Shape {
  Profile tub, cab;
  float tubHalf, cabHalf;
};

// Every style keeps the same corner numbering, because truckBody relies on it. Tub: 0-1 underside,
// 2-3 nose, 3-4 front of the hood, 4-5 top, 5-6 tail. Cab: 0-1 foot, 1-2 windscreen, 2-3 roof, 3-0
// back window. Each cab's foot lies slightly below the tub's top, so no gap shows between them.
Shape shapeOf(BodyStyle style, float y) {
  auto lift = [y](Profile p) {
    for (Vec2& v : p) v.y += y;
    return p;
  };
  switch (style) {
    case BodyStyle::Wagon:
      return {lift({{-2.3f, 0}, {2.2f, 0}, {2.42f, 0.2f}, {2.36f, 0.45f}, {2.05f, 0.55f}, {-2.25f, 0.55f}, {-2.36f, 0.38f}}),
              lift({{-2.2f, 0.5f}, {0.7f, 0.5f}, {0.2f, 1.2f}, {-2.12f, 1.22f}}), 1.08f, 1.0f};
    case BodyStyle::Racer:
      return {lift({{-2.3f, 0}, {2.3f, 0}, {2.5f, 0.15f}, {2.3f, 0.38f}, {1.5f, 0.5f}, {-2.2f, 0.52f}, {-2.35f, 0.32f}}),
              lift({{-1.25f, 0.46f}, {0.55f, 0.46f}, {-0.1f, 1.0f}, {-1.12f, 1.02f}}), 1.1f, 0.92f};
    // Leaves the switch for the return below, which also serves any value outside the enum.
    case BodyStyle::Pickup: break;
  }
  return {lift({{-2.3f, 0}, {2.2f, 0}, {2.42f, 0.2f}, {2.36f, 0.45f}, {2.05f, 0.55f}, {-2.25f, 0.55f}, {-2.36f, 0.38f}}),
          lift({{-1.05f, 0.5f}, {0.7f, 0.5f}, {0.2f, 1.2f}, {-0.98f, 1.22f}}), 1.08f, 1.0f};
}

std::shared_ptr<Material> paint(Vec4 colour, float specular, float shininess) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, colour);
  m->setFloat("_Specular", specular);
  m->setFloat("_Shininess", shininess);
  return m;
}
}  // namespace

BodyMesh truckBody(const Livery& l, float trackWidth, float wheelBase, float wheelRadius, float wheelHeight) {
  Parts parts;
  const float base = wheelHeight + wheelRadius + 0.03f;  // the body's underside, clear of the tyres at rest
  const Shape s = shapeOf(l.style, base);
  const Profile& tub = s.tub;
  const Profile& cab = s.cab;
  prism(parts[Paint], tub, s.tubHalf, 0.07f);
  prism(parts[CabPaint], cab, s.cabHalf, 0.09f);

  // Glass: both sides, the windscreen and the back window.
  const Profile side = above(inset(cab, 0.11f), cab[0].y + 0.2f);
  // The windows stand 4 mm off the cab so that the two surfaces do not fight for the same depth.
  // The inset leaves a painted frame around the glass.
  for (float x : {-1.0f, 1.0f}) sidePanel(parts[Glass], side, x * (s.cabHalf + 0.004f));
  panel(parts[Glass], cab[1], cab[2], 0.14f, 0.92f, -s.cabHalf + 0.14f, s.cabHalf - 0.14f);
  // This edge runs from the roof down, so 0.06 to 0.5 is the upper half of the cab's back.
  panel(parts[Glass], cab[3], cab[0], 0.06f, 0.5f, -s.cabHalf + 0.16f, s.cabHalf - 0.16f);
  if (l.style == BodyStyle::Wagon) {  // a pillar between the side windows
    const float z = (cab[0].x + cab[1].x) * 0.5f - 0.2f;
    for (float x : {-1.0f, 1.0f})
      bar(parts[CabPaint], {x * (s.cabHalf + 0.01f), cab[0].y + 0.2f, z}, {x * (s.cabHalf + 0.01f), cab[3].y - 0.1f, z}, 0.12f);
  }

  // Nose: headlights and the grille between them; tail lights at the back.
  for (float x : {-1.0f, 1.0f}) {
    panel(parts[Lamp], tub[2], tub[3], 0.25f, 0.8f, x > 0 ? 0.55f : -0.92f, x > 0 ? 0.92f : -0.55f);
    panel(parts[TailLamp], tub[5], tub[6], 0.15f, 0.85f, x > 0 ? 0.62f : -0.95f, x > 0 ? 0.95f : -0.62f);
  }
  // Ends at 0.45 either side, leaving 0.1 of paint before the headlights start at 0.55.
  panel(parts[Trim], tub[2], tub[3], 0.15f, 0.9f, -0.45f, 0.45f);

  // Bumpers front and back, and a frame under the body.
  const Profile front{{tub[1].x - 0.1f, base - 0.3f}, {tub[1].x + 0.45f, base - 0.3f}, {tub[1].x + 0.52f, base - 0.15f},
                      {tub[1].x + 0.45f, base + 0.02f}, {tub[1].x - 0.1f, base + 0.02f}};
  Profile back;
  // The front bumper mirrored along z so that its inner edge lands on the tub's rear corner: for
  // the pickup 2.1 becomes -2.3. Mirroring reverses the winding, so the points are read backwards
  // to keep them counter-clockwise.
  for (auto it = front.rbegin(); it != front.rend(); ++it) back.push_back({tub[1].x - 0.1f + tub[0].x - it->x, it->y});
  prism(parts[l.bullBar ? Chrome : Trim], front, 1.15f, 0.04f);
  prism(parts[Trim], back, 1.15f, 0.04f);
  for (float x : {-0.52f, 0.52f}) lowpoly::addBox(parts[Trim], {x - 0.08f, base - 0.3f, -2.2f}, {x + 0.08f, base, 2.2f});
  if (l.bullBar) {
    const float z = tub[1].x + 0.55f;
    for (float x : {-0.55f, 0.55f}) bar(parts[Chrome], {x, base - 0.15f, z}, {x, base + 0.45f, z - 0.08f}, 0.07f);
    bar(parts[Chrome], {-0.7f, base + 0.42f, z - 0.08f}, {0.7f, base + 0.42f, z - 0.08f}, 0.07f);
    bar(parts[Chrome], {-0.9f, base + 0.12f, z}, {0.9f, base + 0.12f, z}, 0.07f);
  }

  // Flares over the wheels, so the tyres rise into the body instead of through it.
  const float rest = wheelHeight;
  // Each flare starts at 1.0, inside the tub's side, so it joins without a gap. The raised centre
  // and larger radius leave 0.24 above the tyre at rest.
  for (float z : {-wheelBase * 0.5f, wheelBase * 0.5f})
    for (float x : {-1.0f, 1.0f})
      flare(parts[Trim], x > 0 ? 1.0f : -trackWidth * 0.5f - 0.36f, x > 0 ? trackWidth * 0.5f + 0.36f : -1.0f,
            {z, rest + 0.16f}, wheelRadius + 0.08f, wheelRadius + 0.17f);

  if (l.style == BodyStyle::Pickup)  // the bed's liner behind the cab
    panel(parts[Trim], tub[4], tub[5], (tub[4].x - (cab[0].x - 0.1f)) / (tub[4].x - tub[5].x), 0.97f, -0.95f, 0.95f);
  // The hood stripes stop where the cab's foot begins, for the pickup at (2.05 - 0.7) / 4.3 = 0.31
  // of the top edge. The roof is already in the cab's colour, so its stripes use the body's paint.
  if (l.stripes) {
    for (float x : {-0.21f, 0.21f}) {
      panel(parts[CabPaint], tub[3], tub[4], 0.0f, 1.0f, x - 0.09f, x + 0.09f, 0.006f);
      panel(parts[CabPaint], tub[4], tub[5], 0.0f, (tub[4].x - cab[1].x) / (tub[4].x - tub[5].x), x - 0.09f, x + 0.09f, 0.006f);
      panel(parts[Paint], cab[2], cab[3], 0.0f, 1.0f, x - 0.09f, x + 0.09f, 0.006f);
    }
  }
  if (l.style == BodyStyle::Racer) {  // a wing over the tail
    const float z = tub[0].x + 0.25f, y = tub[5].y + 0.42f;
    for (float x : {-0.6f, 0.6f}) bar(parts[Trim], {x, tub[5].y, z + 0.1f}, {x, y, z}, 0.06f);
    // The bevel has to stay under half the wing's thickness of about 0.07, or the inset profile
    // would turn inside out.
    prism(parts[CabPaint], {{z - 0.25f, y}, {z + 0.25f, y - 0.02f}, {z + 0.22f, y + 0.06f}, {z - 0.25f, y + 0.07f}}, 1.05f, 0.02f);
  }
  const float roof = cab[3].y, roofFront = cab[2].x;
  // A rival gets the light bar even without roofLights, with its lamps in amber.
  if (l.roofLights || l.rival) {
    lowpoly::addBox(parts[Trim], {-0.72f, roof, roofFront - 0.32f}, {0.72f, roof + 0.14f, roofFront - 0.12f});
    for (int i = 0; i < 4; ++i) {
      const float x = -0.54f + 0.36f * static_cast<float>(i);
      // The edge is given from bottom to top, which makes its outward normal point ahead.
      panel(parts[l.rival ? Amber : Lamp], {roofFront - 0.12f, roof}, {roofFront - 0.12f, roof + 0.14f}, 0.15f, 0.85f,
            x - 0.13f, x + 0.13f);
    }
  }
  if (l.rival) {
    // A beacon, a whip with its flag, and a chequered band along both sides.
    lowpoly::addBox(parts[Amber], {-0.14f, roof + 0.14f, (cab[3].x + roofFront) * 0.5f - 0.14f},
                    {0.14f, roof + 0.32f, (cab[3].x + roofFront) * 0.5f + 0.14f});
    const Vec3 whip{-0.85f, tub[5].y, tub[0].x + 0.25f};
    bar(parts[Chrome], whip, whip + Vec3(0, 2.4f, 0), 0.035f);
    const Vec3 top = whip + Vec3(0, 2.4f, 0);
    // A single triangle trailing backwards from the whip's top; the amber material is made
    // double-sided below so that it shows from both sides.
    face(parts[Amber], top, top - Vec3(0, 0.38f, 0), top + Vec3(0, -0.19f, -0.62f), top + Vec3(0.1f, 0, 0));
    for (float x : {-1.0f, 1.0f}) {
      const float y0 = base + 0.22f, y1 = base + 0.36f;
      sidePanel(parts[Checker], {{tub[0].x + 0.15f, y0}, {tub[1].x - 0.1f, y0}, {tub[1].x - 0.1f, y1}, {tub[0].x + 0.15f, y1}},
                x * (s.tubHalf + 0.005f));
    }
  }
  // The chequered band's uvs: 0.3 m squares along the truck.
  for (std::size_t i = 0; i < parts[Checker].positions.size(); ++i) {
    const Vec3 p = parts[Checker].positions[i];
    // The band is 0.14 high, so v covers 0 to 0.25 while u repeats every 1.2 along the truck.
    // Without a rival the mesh is empty and the loop does nothing.
    parts[Checker].uvs[i] = {p.z / 1.2f, (p.y - base - 0.22f) / 0.56f};
  }

  const Vec4 glass{0.10f, 0.13f, 0.17f, 1.0f};
  // Listed in the order of Part. Lamps are unlit so that they look bright whatever the scene's
  // light.
  std::array<std::shared_ptr<Material>, kParts> materials = {
      paint(l.body, 0.7f, 48.0f),          paint(l.cab, 0.7f, 48.0f),
      paint(l.trim, 0.2f, 16.0f),          paint(glass, 1.4f, 96.0f),
      paint(rgb(210, 212, 218), 1.1f, 64.0f), unlit({1.0f, 0.96f, 0.80f, 1.0f}),
      unlit({0.85f, 0.08f, 0.06f, 1.0f}),  unlit({1.0f, 0.62f, 0.05f, 1.0f}),
      std::make_shared<Material>(ShaderKind::Lit)};
  materials[Checker]->setMainTexture(Textures::load(textures::kChecker));
  materials[Amber]->doubleSided = true;

  BodyMesh out{std::make_shared<Mesh>(), {}};
  for (std::size_t p = 0; p < kParts; ++p) {
    // Skipping the material along with the empty mesh keeps the two lists in step. With neither
    // bull bar nor rival there is no chrome, and the lamps become sub-mesh 4 with material 4.
    if (parts.mesh[p].indices.empty()) continue;
    const auto start = static_cast<std::uint32_t>(out.mesh->indices.size());
    lowpoly::append(*out.mesh, parts.mesh[p], Mat4(1.0f));
    out.mesh->subMeshes.push_back({start, static_cast<std::uint32_t>(out.mesh->indices.size()) - start});
    out.materials.push_back(materials[p]);
  }
  return out;
}

std::shared_ptr<Mesh> tyre(float radius, float width) {
  auto m = std::make_shared<Mesh>();
  constexpr int kSegments = 24, kLugs = 14;
  // At radius 0.85 the 12 % would be 0.102, so the cap of 0.07 applies and the carcass ends at
  // 0.78.
  const float lug = std::min(0.07f, radius * 0.12f);  // tread depth
  const float carcass = radius - lug, rim = radius * 0.56f, hw = width * 0.5f;
  // The carcass, revolved: (x, r) round its section from the inner bead over the shoulder and back.
  const Vec2 section[] = {{-hw + 0.02f, rim},          {-hw, rim + 0.08f},           {-hw - 0.015f, carcass - 0.12f},
                          {-hw + 0.04f, carcass},      {hw - 0.04f, carcass},        {hw + 0.015f, carcass - 0.12f},
                          {hw, rim + 0.08f},           {hw - 0.02f, rim}};
  constexpr int kSection = 8;
  // One ring more than there are segments: the last repeats the first, so the index loop can reach
  // ring k + 1 without wrapping.
  for (int k = 0; k <= kSegments; ++k) {
    const float a = kTau * static_cast<float>(k) / kSegments;
    const Vec3 radial{0, std::cos(a), std::sin(a)};
    for (int i = 0; i < kSection; ++i) {
      m->positions.push_back(Vec3(section[i].x, 0, 0) + radial * section[i].y);
      m->uvs.push_back({0, 0});
      m->colors.push_back(Vec4(1.0f));
    }
  }
  for (std::uint32_t k = 0; k < kSegments; ++k)
    for (std::uint32_t i = 0; i + 1 < kSection; ++i) {
      const std::uint32_t a = k * kSection + i, b = a + 1, c = a + kSection, d = c + 1;
      const Vec3 mid = (m->positions[a] + m->positions[d]) * 0.5f;
      // Section edges 0 to 2 are the left wall, 3 is the tread and 4 to 6 the right wall; each
      // triangle is flipped below if its normal disagrees with this direction.
      const Vec3 away = i < 3 ? Vec3(-1, 0, 0) : i > 3 ? Vec3(1, 0, 0) : Vec3(0, mid.y, mid.z);
      for (auto [p, q, r] : {std::array<std::uint32_t, 3>{a, b, d}, std::array<std::uint32_t, 3>{a, d, c}}) {
        const Vec3 n = glm::cross(m->positions[q] - m->positions[p], m->positions[r] - m->positions[p]);
        if (glm::dot(n, away) < 0.0f) std::swap(q, r);
        m->indices.insert(m->indices.end(), {p, q, r});
      }
    }
  // Done before the lugs and rims are added, so that only the carcass is recalculated. Its faces
  // share vertices and so shade smoothly.
  m->recalculateNormals();
  // The lugs: two staggered rows of blocks standing out of the tread, meeting in the middle.
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < kLugs; ++k) {
      // The second row is shifted by half a pitch, 12.9 of 25.7 degrees, so its blocks fall
      // between those of the first.
      const float a = kTau * (static_cast<float>(k) + 0.5f * static_cast<float>(row)) / kLugs;
      const float span = kTau / kLugs * 0.28f;
      const float x0 = row == 0 ? -0.03f : -hw + 0.03f, x1 = row == 0 ? hw - 0.03f : 0.03f;
      auto p = [&](float x, float r, float t) { return Vec3(x, std::cos(t) * r, std::sin(t) * r); };
      // The opposite signs make the shoulder end of a lug lie further round than its middle end in
      // both rows, which gives a chevron tread.
      const float t0 = a - span, t1 = a + span, tilt = span * 0.6f * (row == 0 ? 1.0f : -1.0f);
      const Vec3 c = p((x0 + x1) * 0.5f, carcass - 0.02f, a);
      // Corners 0 to 3 are the foot, sunk 0.02 into the carcass, and 4 to 7 the top at the full
      // radius. The foot is hidden, so only five faces are drawn.
      const Vec3 q[8] = {p(x0, carcass - 0.02f, t0), p(x1, carcass - 0.02f, t0 + tilt), p(x1, carcass - 0.02f, t1 + tilt),
                         p(x0, carcass - 0.02f, t1), p(x0, radius, t0),                p(x1, radius, t0 + tilt),
                         p(x1, radius, t1 + tilt),   p(x0, radius, t1)};
      const Vec3 inside = c * 0.9f;
      quadFace(*m, q[4], q[5], q[6], q[7], inside);
      quadFace(*m, q[0], q[1], q[5], q[4], inside);
      quadFace(*m, q[3], q[2], q[6], q[7], inside);
      quadFace(*m, q[0], q[3], q[7], q[4], inside);
      quadFace(*m, q[1], q[2], q[6], q[5], inside);
    }
  // Everything up to here is sub-mesh 0 and everything after it the rim, so rubber must not be
  // added below this point.
  const auto rubber = static_cast<std::uint32_t>(m->indices.size());
  // The rims: a dished wheel each side with six darker spokes' worth of shading and a hub cap.
  constexpr int kRim = 12;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (hw - 0.05f);
    const Vec3 hub{x + side * 0.05f, 0, 0};
    for (int k = 0; k < kRim; ++k) {
      const float a0 = kTau * static_cast<float>(k) / kRim, a1 = kTau * static_cast<float>(k + 1) / kRim;
      const Vec4 shade = k % 2 ? Vec4(0.55f, 0.55f, 0.55f, 1.0f) : Vec4(1.0f);
      auto ring = [&](float r, float a, float dx) { return Vec3(x + side * dx, std::cos(a) * r, std::sin(a) * r); };
      // The outer ring reaches 0.01 past the bead's radius so that no gap shows between rim and
      // tyre.
      quadFace(*m, ring(rim + 0.01f, a0, 0.0f), ring(rim + 0.01f, a1, 0.0f), ring(rim * 0.38f, a1, 0.04f),
               ring(rim * 0.38f, a0, 0.04f), Vec3(x - side * 0.3f, 0, 0), shade);
      face(*m, ring(rim * 0.38f, a0, 0.04f), ring(rim * 0.38f, a1, 0.04f), hub, Vec3(x - side * 0.3f, 0, 0));
    }
  }
  m->subMeshes = {{0, rubber}, {rubber, static_cast<std::uint32_t>(m->indices.size()) - rubber}};
  return m;
}

GameObject& buildTruckBody(GameObject& root, const Livery& livery, float trackWidth, float wheelBase, float wheelRadius,
                           float wheelHeight) {
  BodyMesh b = truckBody(livery, trackWidth, wheelBase, wheelRadius, wheelHeight);
  GameObject& body = node("Body", root);
  auto* r = body.addComponent<MeshRenderer>(b.mesh, nullptr);
  // One material per sub-mesh, in truckBody's order; it replaces the null one given to the
  // constructor.
  r->materials = std::move(b.materials);
  return body;
}

}  // namespace content::trucks
