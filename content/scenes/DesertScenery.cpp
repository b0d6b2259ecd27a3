/*
 * Fills a desert level with boulders, cacti, bend signs and fences, and builds the mesas on the
 * horizon separately. The level part runs from a callback given to levelScenery, which rebuilds
 * the path from the recipe and hands one seeded generator first to the boulders, then to the
 * cacti. Both find their places through offRoad, which tests random points against the built
 * ground, while signs and fences follow the path alone and draw no random numbers. Meshes and
 * materials come from one kit shared by all levels.
 */
#include "content/scenes/DesertScenery.h"

#include <cmath>
#include <random>

#include "content/build/Builder.h"
#include "content/build/LowPoly.h"
#include "content/scenes/SceneryKit.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::scenes {

namespace {
constexpr float kSceneryReach = 350.0f;  // metres at High; lower levels draw less of it

struct Kit {
  std::vector<std::shared_ptr<Mesh>> rocks, cacti;
  std::shared_ptr<Material> rock, cactus, wood, sign;
};

// Built on the first call and kept for the rest of the run, so every level reuses the same few
// meshes and materials; variety comes from the scale and rotation given to each prop.
const Kit& kit() {
  static const Kit k = [] {
    Kit out;
    for (unsigned i = 0; i < 4; ++i) out.rocks.push_back(lowpoly::rock(40 + i));
    for (unsigned i = 0; i < 3; ++i) out.cacti.push_back(lowpoly::cactus(60 + i, 1.0f));
    out.rock = surface(textures::kRock, TextureMapping::WorldBox, 1.0f / 3.0f, rgb(235, 225, 215));
    out.cactus = std::make_shared<Material>(ShaderKind::Lit, rgb(72, 128, 62));
    out.cactus->setFloat("_Specular", 0.15f);
    out.cactus->setFloat("_Shininess", 12.0f);
    out.wood = surface(textures::kWood, TextureMapping::WorldBox, 1.0f / 2.0f);
    out.sign = std::make_shared<Material>(ShaderKind::Lit);
    out.sign->setMainTexture(Textures::load(textures::kChevron));
    return out;
  }();
  return k;
}

GameObject& prop(const char* name, GameObject& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                 Vec3 at, Quat rotation, Vec3 scale, float reach = kSceneryReach) {
  GameObject& o = visual(name, parent, std::move(mesh), std::move(m), at, rotation, scale);
  o.getComponent<MeshRenderer>()->cullDistance = reach;
  o.getComponent<MeshRenderer>()->isStatic = true;
  return o;
}

// A point of the level's land some way off the road: `near` to `far` m from its edge, never on
// another stretch of the same road.
bool offRoad(const TrackRecipe& r, const BuiltTrack& t, const TrackPath& path, std::minstd_rand& rng, float near,
             float far, Vec3& out) {
  // The exponent of 1.6 crowds points towards the road: a middling draw of 0.5 becomes about 0.33,
  // so with near 9 and far 240 it lands some 85 m from the edge instead of 124.
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  const float half = r.roadWidth * 0.5f;
  for (int tries = 0; tries < 8; ++tries) {
    const float s = uni(0.0f, path.length());
    const float away = near + (far - near) * std::pow(uni(0.0f, 1.0f), 1.6f);
    const Vec3 p = path.point(s) + path.right(s) * ((uni(0, 1) < 0.5f ? -1.0f : 1.0f) * (half + away));
    // The side step is taken from one stretch, but the road may bend back towards the point, so
    // the distance is measured again against the whole road. The factor of 0.8 leaves some slack
    // for bends: with near 9, anything at least 7.2 m beyond the edge passes.
    if (t.ground->distanceToRoad(p.x, p.z) < half + near * 0.8f) continue;
    out = {p.x, t.ground->heightAt(p.x, p.z), p.z};
    return true;
  }
  // After eight failed tries `out` is left untouched, so callers must skip the prop; on a winding
  // track fewer props appear than the loops ask for.
  return false;
}

void boulders(const TrackRecipe& r, const BuiltTrack& t, const TrackPath& path, GameObject& parent, std::minstd_rand& rng) {
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  const Kit& k = kit();
  for (int i = 0; i < 28; ++i) {
    Vec3 at;
    if (!offRoad(r, t, path, rng, 9.0f, 240.0f, at)) continue;
    // A big one with a few smaller ones tumbled about it.
    const int group = 1 + static_cast<int>(uni(0, 3.99f));
    // The cast gives 0 to 3, so a group has one to four rocks, and only the first can be large.
    for (int j = 0; j < group; ++j) {
      const float size = j == 0 ? uni(2.0f, 6.5f) : uni(0.7f, 2.0f);
      Vec3 p = at + (j == 0 ? Vec3(0.0f) : Vec3(uni(-4, 4), 0, uni(-4, 4)));
      // The smaller rocks have moved from the tested point, so each needs its own ground height.
      // Their shift is at most about 5.7 m, less than the 7.2 m offRoad keeps clear, so their
      // centres stay off the road.
      p.y = t.ground->heightAt(p.x, p.z);
      prop("Rock", parent, k.rocks[rng() % k.rocks.size()], k.rock, p, euler(uni(-8, 8), uni(0, 360), uni(-8, 8)),
           {size, size * uni(0.7f, 1.1f), size * uni(0.8f, 1.2f)});
    }
  }
}

void cacti(const TrackRecipe& r, const BuiltTrack& t, const TrackPath& path, GameObject& parent, std::minstd_rand& rng) {
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  const Kit& k = kit();
  for (int i = 0; i < 45; ++i) {
    Vec3 at;
    if (!offRoad(r, t, path, rng, 6.0f, 180.0f, at)) continue;
    const float h = uni(3.0f, 7.5f);
    prop("Cactus", parent, k.cacti[rng() % k.cacti.size()], k.cactus, at - Vec3(0, 0.1f, 0), euler(0, uni(0, 360), 0),
         Vec3(h));
  }
}

// A red chevron board on two posts outside each sharp bend, facing the trucks coming into it.
void bendSigns(const TrackRecipe& r, const TrackPath& path, GameObject& parent) {
  const Kit& k = kit();
  static const auto board = Mesh::quad(1.0f);
  // One unit high with its foot at zero, so the vertical scale of a post is its height in metres.
  static const auto post = [] {
    auto m = std::make_shared<Mesh>();
    lowpoly::addBox(*m, {-0.07f, 0.0f, -0.07f}, {0.07f, 1.0f, 0.07f});
    return m;
  }();
  const float half = r.roadWidth * 0.5f;
  float last = -1e9f;
  // Walks the path in 2 m steps and puts a sign at the first step banked enough. The 45 m gap
  // stops one bend from getting a sign at every step: after one at 101 m, the next can stand at
  // 147 m at the earliest.
  for (float s = 25.0f; s < path.length() - 25.0f; s += 2.0f) {
    const float bank = path.bank(s);
    if (std::abs(bank) < 2.6f || s - last < 45.0f) continue;
    last = s;
    const float outside = bank > 0 ? -1.0f : 1.0f;  // banked right: a right-hand bend, outside on the left
    const Vec3 base = path.point(s, outside * (half + 2.6f));
    const Quat facing = lookRotation(path.forward(s));
    GameObject& sign = node("BendSign", parent, Vec3(base.x, 0.0f, base.z), facing);
    // The sign's node sits at height zero, so the road's height goes into the posts. With the road
    // at 2 m, top is 5.8 and a post runs from -0.2 to 5.8.
    const float top = base.y + 3.8f;
    for (float x : {-0.9f, 0.9f})
      prop("Post", sign, post, k.wood, {x, -0.2f, 0.05f}, kIdentity, {1, top + 0.2f, 1}, 250.0f);
    // The arrows point along the board's +x, to the road's right: mirrored for a bend to the left.
    prop("Board", sign, board, k.sign, {0, top - 0.45f, 0}, kIdentity, {-outside * 2.4f, 0.8f, 1}, 250.0f);
  }
}

// Post-and-rail fences beyond the walls along the start and the finish straights.
void fences(const TrackRecipe& r, const TrackPath& path, GameObject& parent) {
  const float half = r.roadWidth * 0.5f;
  // Posts and rails are all merged into this one mesh from a unit cube, then cut into pieces for
  // drawing.
  auto mesh = std::make_shared<Mesh>();
  auto unit = std::make_shared<Mesh>();
  lowpoly::addBox(*unit, Vec3(-0.5f), Vec3(0.5f));
  for (float side : {-1.0f, 1.0f})
    for (auto [from, to] : {std::pair{0.0f, 60.0f}, std::pair{path.length() - 60.0f, path.length()}})
      for (float s = from; s + 3.0f <= to; s += 3.0f) {
        Vec3 a = path.point(s, side * (half + 5.0f)), b = path.point(s + 3.0f, side * (half + 5.0f));
        // Both ends are flattened so the fence stands at height zero and its rails run level,
        // whatever the road does beside it.
        a.y = b.y = 0.0f;
        lowpoly::append(*mesh, *unit, trs(a + Vec3(0, 0.6f, 0), kIdentity, {0.16f, 1.5f, 0.16f}));
        const Vec3 mid = (a + b) * 0.5f;
        const Quat along = lookRotation(b - a);
        // The extra 0.1 m lets neighbouring rails overlap at the joints, where a bend would
        // otherwise open a gap.
        for (float y : {0.55f, 1.1f})
          lowpoly::append(*mesh, *unit, trs(mid + Vec3(0, y, 0), along, {0.06f, 0.14f, glm::length(b - a) + 0.1f}));
      }
  // The start's fence and the finish's are far apart: in pieces, each is left out where it is out of view.
  for (Transform* piece : visualPieces("Fence", parent, *mesh, kit().wood).transform().children()) {
    piece->gameObject().getComponent<MeshRenderer>()->cullDistance = 300.0f;
    piece->gameObject().getComponent<MeshRenderer>()->isStatic = true;
  }
}
}  // namespace

void buildDesertScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed) {
  // The recipe is captured by value, so the callback doesn't depend on the caller's copy still
  // existing when it runs. Changing how many numbers the boulders draw also moves the cacti after
  // them.
  levelScenery(track, [recipe, seed](const BuiltTrack& t, GameObject& scenery) {
    TrackPath path(recipe);
    std::minstd_rand rng(seed);
    boulders(recipe, t, path, scenery, rng);
    cacti(recipe, t, path, scenery, rng);
    bendSigns(recipe, path, scenery);
    fences(recipe, path, scenery);
  });
}

void buildMesas(GameObject& environment, unsigned seed) {
  std::minstd_rand rng(seed);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto cliff = surface(textures::kRock, TextureMapping::WorldBox, 1.0f / 10.0f);
  std::vector<std::shared_ptr<Mesh>> shapes;
  for (unsigned i = 0; i < 4; ++i) shapes.push_back(lowpoly::mesa(90 + i));
  for (int i = 0; i < 14; ++i) {
    // Even mesas go left and odd ones right, seven a side, at least 330 m out and sunk by 1 m.
    const Vec3 at{(i % 2 ? 1.0f : -1.0f) * uni(330, 440), -1.0f, uni(-120, 720)};
    visual("Mesa", environment, shapes[static_cast<std::size_t>(i) % shapes.size()], cliff, at, euler(0, uni(0, 360), 0),
           {uni(50, 110), uni(30, 70), uni(50, 110)})
        .getComponent<MeshRenderer>()
        ->isStatic = true;
  }
}

}  // namespace content::scenes
