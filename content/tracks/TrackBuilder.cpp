#include "content/tracks/TrackBuilder.h"

#include <cmath>

#include "common/Tags.h"
#include "content/Content.h"
#include "content/build/Builder.h"
#include "content/build/LevelVisuals.h"
#include "content/build/NavMeshRebuild.h"
#include "content/tracks/TrackZones.h"
#include "engine/core/Layers.h"
#include "content/tracks/TrackMeshes.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "race/ai/TrackAiBuilder.h"
#include "race/endpoint.h"
#include "race/pickups/CoinsRotator.h"
#include "race/pickups/FireWorksTrigger.h"
#include "race/pickups/fireworskhandler.h"
#include "race/zones/MudBehaviour.h"

using namespace engine;

namespace content {
namespace {

constexpr float kWallHeight = 2.4f;
constexpr float kWallSegment = 6.0f;
constexpr float kWallThickness = 1.0f;
constexpr float kWallGap = 0.1f;  // from the road's edge to the wall's face
constexpr float kStartRoom = 10.0f;  // walled ground behind the start of the road

// What a level's visuals are built from when it is first switched on. The path refers to the
// recipe, so the two stay together and are never copied.
struct LevelSource {
  LevelSource(const TrackRecipe& r, const TrackLook& l) : recipe(r), path(recipe), look(l) {}
  LevelSource(const LevelSource&) = delete;
  LevelSource& operator=(const LevelSource&) = delete;
  TrackRecipe recipe;
  TrackPath path;
  TrackLook look;
};
using Source = std::shared_ptr<const LevelSource>;

// From the centre line to the face of either wall.
float wallDistance(const TrackRecipe& r) { return r.roadWidth * 0.5f + kWallGap; }

Quat headingAt(const TrackPath& path, float s) { return lookRotation(path.forward(s)); }

// The theme's surface, or a plain lit colour where it gives none.
std::shared_ptr<Material> surfaceOr(const std::shared_ptr<Material>& m, Vec4 colour) { return m ? m : lit(colour); }

// The raised dirt road: one mesh along the whole track, its driving surface also its collider.
void buildRoad(const Source& src, GameObject& root, LevelVisuals& visuals) {
  const TrackRecipe& r = src->recipe;
  GameObject& road = node("Road", root);
  road.layer = kGroundLayer;
  auto* col = road.addComponent<MeshCollider>();
  col->walkable = true;
  trackmesh::Surface surface = trackmesh::roadSurface(src->path, r.roadWidth);
  col->setMesh(std::move(surface.vertices), std::move(surface.indices));
  visuals.add([src, road = Ref<GameObject>(road)](BuiltTrack&) {
    if (!road) return;
    const TrackRecipe& r = src->recipe;
    auto* renderer =
        road->addComponent<MeshRenderer>(trackmesh::road(src->path, r.roadWidth), surfaceOr(src->look.road, r.roadColor));
    renderer->materials.push_back(surfaceOr(src->look.shoulder, r.roadColor));
    renderer->castShadows = false;
    renderer->isStatic = true;
    // Its start end thins out into the land behind the line, as the sand laid on it does, instead of
    // stopping in a straight raised edge.
    auto fade = std::make_shared<Material>(*surfaceOr(src->look.road, r.roadColor));
    fade->blend = BlendMode::Alpha;
    fade->depthOffset = 4.0f;
    visual("StartFade", *road, trackmesh::startFade(src->path, r.roadWidth, kStartRoom * 0.7f, 4099u), std::move(fade))
        .getComponent<MeshRenderer>()
        ->castShadows = false;
  });
}

// Two continuous barriers to look at; what the trucks hit are the boxes along them.
void buildWalls(const Source& src, GameObject& root, LevelVisuals& visuals) {
  const TrackRecipe& r = src->recipe;
  const TrackPath& path = src->path;
  const TrackLook& look = src->look;
  GameObject& walls = node("Boundaries", root);
  const float half = wallDistance(r) + kWallThickness * 0.5f;
  const auto material = surfaceOr(look.wall, r.wallColor);
  visuals.add([src, half, material, walls = Ref<GameObject>(walls)](BuiltTrack&) {
    if (!walls) return;
    for (float side : {-1.0f, 1.0f})
      for (Transform* piece :
           visualPieces(side < 0 ? "WallLeft" : "WallRight", *walls,
                        *trackmesh::wall(src->path, half, side, kWallHeight - 0.1f, kStartRoom + kWallThickness * 0.5f),
                        material)
               .transform()
               .children())
        piece->gameObject().getComponent<MeshRenderer>()->isStatic = true;
  });
  // The straight pieces that close both ends, drawn as boxes with the walls' rock laid on in world space.
  auto endRock = std::make_shared<Material>(*material);
  endRock->mapping = TextureMapping::WorldBox;
  endRock->setTextureScale("_MainTex", Vec2(0.25f));
  for (float s = 0.0f; s < path.length(); s += kWallSegment) {
    const float end = std::min(s + kWallSegment, path.length());
    for (float side : {-1.0f, 1.0f}) {
      // Each segment runs from its start to its end on the wall's own line, up and down the hills, and
      // a thickness longer: on the outside of a bend, segments laid along the centre line would open
      // gaps at their joints that a truck can be pushed through. What is drawn is the wall above.
      const Vec3 a = path.point(s, side * half), b = path.point(end, side * half);
      const Quat turn = lookRotation(b - a);
      // On the high side of a banked bend the wall reaches on down to the centre line's height, so
      // nothing passes under it there either.
      const float below = std::max(0.0f, (a.y + b.y) * 0.5f - std::min(path.point(s).y, path.point(end).y));
      GameObject& w =
          solidBox("Boundary", walls, (a + b) * 0.5f + turn * Vec3(0, (kWallHeight - below) * 0.5f - 0.1f, 0),
                   {kWallThickness, kWallHeight + below, glm::length(b - a) + kWallThickness}, turn);
      w.tag = tags::Boundary;
    }
  }
  // Both ends closed too, the start with a little room behind the line: a truck that leaves the road
  // there finds itself outside the walls, beside a road it cannot get back onto.
  const Vec3 back = -path.forward(0.0f);
  const float up = kWallHeight * 0.5f - 0.1f, across = 2.0f * (half + kWallThickness * 0.5f);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 at = path.point(0.0f, side * half) + back * (kStartRoom * 0.5f) + Vec3(0, up, 0);
    solidBox("Boundary", walls, at, {kWallThickness, kWallHeight, kStartRoom + kWallThickness}, headingAt(path, 0.0f))
        .tag = tags::Boundary;
  }
  const struct {
    Vec3 at;
    float s;
  } ends[] = {{path.point(0.0f) + back * (kStartRoom + kWallThickness * 0.5f), 0.0f},
              {path.point(path.length()) + path.forward(path.length()) * (kWallThickness * 0.5f), path.length()}};
  for (const auto& end : ends)
    box("Boundary", walls, end.at + Vec3(0, up, 0), {across, kWallHeight, kWallThickness}, endRock, Solid::Static,
        headingAt(path, end.s))
        .tag = tags::Boundary;
}

// A wedge that rises along its +z, banked with the road, as a mesh and the same triangles as its collider.
void buildRamp(const TrackRecipe& r, const Ramp& ramp, const TrackPath& path, GameObject& root, int index,
               const TrackLook& look) {
  const float w = (ramp.width > 0 ? ramp.width : r.roadWidth) * 0.5f, len = ramp.length, h = ramp.height;
  std::vector<Vec3> v = {{-w, 0, 0}, {w, 0, 0}, {-w, 0, len}, {w, 0, len}, {-w, h, len}, {w, h, len}};
  std::vector<int> idx = {0, 4, 1, 1, 4, 5, 2, 3, 4, 4, 3, 5, 0, 2, 4, 1, 5, 3, 0, 1, 2, 2, 1, 3};
  const Vec4 wood{0.62f, 0.50f, 0.34f, 1.0f};
  float start = std::max(ramp.at - len, 0.0f);
  Vec3 p = path.point(start, ramp.lateral) - Vec3(0, 0.05f, 0);
  GameObject& o = node("Ramp" + std::to_string(index), root, p, path.rotation(ramp.at - len * 0.5f));
  o.layer = kGroundLayer;
  auto* renderer = o.addComponent<MeshRenderer>(trackmesh::ramp(w, len, h), surfaceOr(look.ramp, wood));
  renderer->materials.push_back(surfaceOr(look.rampFrame, wood));
  renderer->materials.push_back(surfaceOr(look.rampLip, {0.95f, 0.76f, 0.1f, 1.0f}));
  // Only the slope is drivable ground; the back and sides are a wall a truck can stop against, so
  // they sit where the opponent's rays see them.
  std::vector<int> slope(idx.begin(), idx.begin() + 6), faces(idx.begin() + 6, idx.end());
  o.addComponent<MeshCollider>()->setMesh(v, std::move(slope));
  node("RampFaces", o).addComponent<MeshCollider>()->setMesh(std::move(v), std::move(faces));
}

void buildPatch(const Source& src, const Patch& patch, GameObject& root, int index, LevelVisuals& visuals) {
  const TrackRecipe& r = src->recipe;
  const TrackPath& path = src->path;
  const bool sand = patch.surface == Surface::Sand;
  float width = patch.width > 0 ? patch.width : r.roadWidth;
  GameObject& zone = node(std::string(sand ? "Sand" : "Mud") + std::to_string(index), root);
  visuals.add([src, patch, index, sand, width, zone = Ref<GameObject>(zone)](BuiltTrack&) {
    if (!zone) return;
    auto mat = sand ? src->look.sand : src->look.mud;
    if (!mat) {
      mat = unlit(sand ? Vec4(0.86f, 0.76f, 0.50f, 1.0f) : Vec4(0.30f, 0.22f, 0.14f, 1.0f), BlendMode::Alpha);
      mat->depthOffset = 4.0f;
    }
    auto mesh = trackmesh::patch(src->path, patch.from, patch.to, patch.lateral, width, src->recipe.roadWidth * 0.5f,
                                 static_cast<unsigned>(index) * 7919u + (sand ? 1u : 2u));
    if (auto* renderer = visual("Surface", *zone, std::move(mesh), mat).getComponent<MeshRenderer>())
      renderer->castShadows = false;
  });
  float mid = (patch.from + patch.to) * 0.5f;
  // Low over the ground: a truck driving on it is inside it, and one coming down from a jump meets it
  // only just before its wheels touch, at the speed it lands with.
  GameObject& t = triggerBox("Zone", zone, path.point(mid, patch.lateral) + Vec3(0, 0.55f, 0),
                             {width, 1.1f, patch.to - patch.from}, headingAt(path, mid));
  if (sand)
    t.tag = tags::Sand;
  else if (r.zones)
    t.addComponent<MudBehaviour>();
}

// The land around the track, in tiles that the camera's view can leave out. The scenery stands on it,
// so it is made with the visuals and handed to what is built after it.
void buildGround(const Source& src, GameObject& root, unsigned seed, LevelVisuals& visuals) {
  Ref<GameObject> land = src->look.ground ? Ref<GameObject>(node("Land", root)) : Ref<GameObject>();
  visuals.add([src, seed, land](BuiltTrack& track) {
    const TrackLook& look = src->look;
    auto ground = std::make_shared<TrackGround>(src->path, src->recipe.roadWidth, look.relief, kLandMin, kLandMax, seed);
    track.ground = ground;
    if (!look.ground || !land) return;
    for (auto& tile : ground->tiles(160.0f, 10.0f))
      if (auto* renderer = visual("LandTile", *land, std::move(tile), look.ground).getComponent<MeshRenderer>()) {
        renderer->castShadows = false;
        renderer->isStatic = true;
      }
  });
}

void buildCoins(const CoinRun& run, const TrackPath& path, GameObject& root, const TrackAssets& assets) {
  // A disc whose faces show the coin's picture and whose edge takes the picture's rim.
  static const auto coinMesh = [] {
    auto m = Mesh::cylinder(0.6f, 0.15f, 20);
    for (std::size_t i = 0; i < 2 * 21; ++i) m->uvs[i] = {0.5f, 0.96f};
    return m;
  }();
  GameObject& group = node("Coins", root);
  for (int i = 0; i < run.count; ++i) {
    float s = run.from + static_cast<float>(i) * run.spacing;
    if (s >= path.length()) break;
    GameObject& coin = node("Coin", group, path.point(s, run.lateral) + Vec3(0, 1.2f, 0), headingAt(path, s));
    visual("CoinModel", coin, coinMesh, surfaceOr(assets.look.coin, {1.0f, 0.80f, 0.15f, 1.0f}), Vec3(0.0f), euler(90, 0, 0));
    auto* c = coin.addComponent<SphereCollider>();
    c->setRadius(1.3f);
    c->setTrigger(true);
    coin.addComponent<CoinsRotator>()->PickUpEffect = assets.coinPickupEffect;
  }
}

void buildFireworks(const TrackRecipe& r, float s, const TrackPath& path, GameObject& root, const TrackAssets& assets,
                    int index) {
  GameObject& group = node("Fireworks" + std::to_string(index), root);
  const float half = r.roadWidth * 0.5f + 3.0f;
  for (float side : {-1.0f, 1.0f})
    box("FireworkPost", group, path.point(s, side * half) + Vec3(0, 1.5f, 0), {0.4f, 3.0f, 0.4f},
        {0.85f, 0.15f, 0.15f, 1.0f}, Solid::Static);
  // The truck sets them off well before it reaches them, so they go up ahead of it, in its camera's view.
  const float setOff = std::max(s - 25.0f, 4.0f);
  GameObject& trigger = triggerBox("FireworksTrigger", group, path.point(setOff) + Vec3(0, 2.0f, 0),
                                   {r.roadWidth, 4.0f, 3.0f}, headingAt(path, setOff));
  if (index % 2 == 0) {
    auto* fw = trigger.addComponent<FireWorksTrigger>();
    for (float side : {-1.0f, 1.0f}) {
      GameObject& at = node("FirePos", group, path.point(s, side * half) + Vec3(0, 3.2f, 0));
      fw->FirePos.push_back(Ref<GameObject>(at));
      fw->FireWorkEffect.push_back(assets.fireworkEffect);
    }
  } else {
    auto* fw = trigger.addComponent<fireworskhandler>();
    if (assets.fireworkRocket)
      if (GameObject* rocket = instantiate(assets.fireworkRocket,
                                           root.transform().transformPoint(path.point(s, half) + Vec3(0, 3.2f, 0)),
                                           euler(-90, 0, 0), &group.transform()))  // pointing up, on its level
        fw->theFireworks = Ref<GameObject>(rocket);
  }
}

void buildFinish(const TrackRecipe& r, const TrackPath& path, GameObject& root, BuiltTrack& out, const TrackLook& look) {
  float s = path.length() - 6.0f;
  GameObject& gate = node("Finish", root, path.point(s), headingAt(path, s));
  const float half = r.roadWidth * 0.5f + 1.0f;
  for (float side : {-1.0f, 1.0f})
    box("Pillar", gate, {side * half, 3.0f, 0}, {0.8f, 6.0f, 0.8f}, surfaceOr(look.post, {0.95f, 0.95f, 0.95f, 1}));
  if (look.banner) {
    box("Banner", gate, {0, 6.2f, 0}, {half * 2 + 0.8f, 1.2f, 0.4f}, look.banner, Solid::None);
  } else {
    box("Banner", gate, {0, 6.2f, 0}, {half * 2 + 0.8f, 1.2f, 0.4f}, {0.1f, 0.1f, 0.1f, 1}, Solid::None);
    for (int i = 0; i < 8; ++i)
      box("Check", gate, {-half + 0.6f + i * (2 * half - 1.2f) / 7.0f, 6.2f, -0.25f}, {0.8f, 0.6f, 0.1f},
          i % 2 ? Vec4(1, 1, 1, 1) : Vec4(0, 0, 0, 1), Solid::None);
  }
  GameObject& trigger = triggerBox("FinishTrigger", gate, {0, 2.5f, 0}, {r.roadWidth + 2.0f, 5.0f, 3.0f});
  trigger.addComponent<endpoint>();
  trigger.setActive(false);
  out.finishTriggers.push_back(&trigger);
}

// Recipe speeds are km/h. The driver's top speed and a brake zone's speed are set as five times the
// m/s they give; a waypoint's target speed is m/s.
float metresPerSecond(float kmh) { return kmh / 3.6f; }
float driverSpeed(float kmh) { return metresPerSecond(kmh) * 5.0f; }

// How sharply the road turns around s, as the radius of the bend (a straight gives a huge one).
float bendRadius(const TrackPath& path, float s) {
  constexpr float kSpan = 16.0f;
  const float cosTurn = glm::dot(path.forward(s - kSpan * 0.5f), path.forward(s + kSpan * 0.5f));
  const float turn = std::acos(std::clamp(cosTurn, -1.0f, 1.0f));
  return turn > 1e-4f ? kSpan / turn : 1e6f;
}

// Where the opponent must slow (km/h): into each bend it cannot take at its top speed, at what the
// level's grip allows there, and onto each ramp, so it jumps straight and lands on the road.
std::vector<BrakeZone> opponentBrakes(const TrackRecipe& r, const TrackPath& path) {
  std::vector<BrakeZone> out = r.brakes;
  constexpr float kBefore = 10.0f, kApart = 40.0f;
  std::vector<BrakeZone> bends;
  float last = 1e9f;
  for (float s = 20.0f; s < path.length() - 10.0f; s += 2.0f) {
    const float kmh = std::sqrt(r.opponentCornerGrip * bendRadius(path, s)) * 3.6f;
    const float next = std::sqrt(r.opponentCornerGrip * bendRadius(path, s + 2.0f)) * 3.6f;
    const bool apex = kmh <= last && kmh <= next && kmh < r.opponentTopSpeed;
    last = kmh;
    if (!apex) continue;
    if (!bends.empty() && s - kBefore - bends.back().at < kApart) {
      bends.back().targetSpeed = std::min(bends.back().targetSpeed, kmh);
      continue;
    }
    bends.push_back({s - kBefore, kmh});
  }
  out.insert(out.end(), bends.begin(), bends.end());
  for (const Ramp& ramp : r.ramps) out.push_back({ramp.at - ramp.length - kBefore, r.opponentJumpSpeed});
  return out;
}

// The opponent's line and what helps or holds it back on this level: waypoints every 12 m, brake
// zones, boosts, and its tuning.
ai::TrackAiLayout opponentLayout(const TrackRecipe& recipe, const TrackPath& path, Vec3 origin) {
  ai::TrackAiLayout ai;
  const float approach = metresPerSecond(recipe.waypointSpeed);
  for (float s = 12.0f; s < path.length() - 2.0f; s += 12.0f)
    ai.centreLine.push_back({origin + path.point(s) + Vec3(0, 0.5f, 0), approach, 8.0f});
  ai.centreLine.push_back({origin + path.point(path.length()) + Vec3(0, 0.5f, 0), approach, 8.0f});
  auto zoneAt = [&](float s, Vec3 size) {
    Vec3 f = path.forward(s);
    return ai::ZoneBox{origin + path.point(s) + Vec3(0, size.y * 0.5f, 0), glm::degrees(std::atan2(f.x, f.z)), size};
  };
  const Vec3 gate{recipe.roadWidth + 2.0f, 6.0f, 4.0f};
  for (const auto& b : opponentBrakes(recipe, path))
    ai.brakeZones.push_back({zoneAt(b.at, {recipe.roadWidth + 2.0f, 6.0f, 6.0f}), driverSpeed(b.targetSpeed), 30.0f});
  for (const auto& b : recipe.boosts) {
    if (b.steering) {
      ai.steeringBoosts.push_back(zoneAt(b.at, gate));
      ai.steeringBoosts.push_back(zoneAt(std::min(b.at + 60.0f, path.length() - 10.0f), gate));
    } else {
      ai.speedBoosts.push_back({zoneAt(b.at, gate), recipe.opponentBoostSeconds});
    }
  }
  // Its rays fit the road: from the centre line its angled rays stop short of the walls, so a truck in
  // the middle of a straight is left alone, and off the middle the nearer wall pushes it back gently.
  const float walls = wallDistance(recipe);
  ai.tuning = ai::OpponentTuning{driverSpeed(recipe.opponentTopSpeed), walls * 1.7f, walls * 0.75f};
  return ai;
}

// Coins, surface zones and gates are driven through: they must not hide what lies behind them from
// the opponent's rays, which stop at the first collider they meet.
void keepTriggersOutOfRays(Transform& t) {
  if (const Collider* c = t.gameObject().getComponent<Collider>(); c && c->isTrigger())
    t.gameObject().layer = kIgnoreRaycastLayer;
  for (Transform* child : t.children()) keepTriggersOutOfRays(*child);
}

// The level's root, where the race manager switches it on and off.
GameObject& levelRoot(const TrackRecipe& recipe, GameObject& parent, Vec3 origin) {
  GameObject& root = node(recipe.name, parent);
  root.transform().setPosition(origin);
  root.addComponent<NavMeshRebuild>();
  root.addComponent<LevelVisuals>();
  return root;
}

// Everything under the level's root, in the one order the physics world is given it.
BuiltTrack buildTrackUnder(const TrackRecipe& recipe, GameObject& root, Vec3 origin, const TrackAssets& assets) {
  BuiltTrack out;
  const auto src = std::make_shared<const LevelSource>(recipe, assets.look);
  const TrackPath& path = src->path;
  LevelVisuals& visuals = *root.getComponent<LevelVisuals>();
  out.root = &root;
  out.length = path.length();
  out.path = std::shared_ptr<const TrackPath>(src, &src->path);  // keeps the recipe it refers to

  buildRoad(src, root, visuals);
  buildWalls(src, root, visuals);
  for (std::size_t i = 0; i < recipe.ramps.size(); ++i)
    buildRamp(recipe, recipe.ramps[i], path, root, static_cast<int>(i), assets.look);
  for (std::size_t i = 0; i < recipe.patches.size(); ++i)
    buildPatch(src, recipe.patches[i], root, static_cast<int>(i), visuals);
  for (const auto& run : recipe.coins) buildCoins(run, path, root, assets);
  for (std::size_t i = 0; i < recipe.fireworks.size(); ++i)
    buildFireworks(recipe, recipe.fireworks[i], path, root, assets, static_cast<int>(i));
  buildFinish(recipe, path, root, out, assets.look);
  unsigned seed = 2166136261u;  // the land's shapes follow from the track's name
  for (char c : recipe.name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  buildGround(src, root, seed, visuals);

  out.startPoint = &node("StartPoint", root, path.point(6.0f, -3.2f) + Vec3(0, 0.6f, 0), headingAt(path, 6.0f));
  out.aiStartPoint = &node("AIStartPoint", root, path.point(6.0f, 3.2f) + Vec3(0, 0.6f, 0), headingAt(path, 6.0f));

  if (recipe.zones) buildZones(recipe, path, root, wallDistance(recipe));
  ai::buildTrackAi(opponentLayout(recipe, path, origin), &root.transform());
  keepTriggersOutOfRays(root.transform());

  for (const auto& p : path.samples()) out.centreLine.push_back(origin + Vec3(p.x, 0.0f, p.y));
  for (std::size_t i = 0; i < out.centreLine.size(); ++i) out.centreLine[i].y = path.point(path.distances()[i]).y;
  return out;
}

}  // namespace

BuiltTrack buildTrack(const TrackRecipe& recipe, GameObject& parent, Vec3 origin, const TrackAssets& assets) {
  return buildTrackUnder(recipe, levelRoot(recipe, parent, origin), origin, assets);
}

GameObject& buildTrackLater(const TrackRecipe& recipe, GameObject& parent, Vec3 origin, const TrackAssets& assets,
                            std::function<void(const BuiltTrack&)> then) {
  GameObject& root = levelRoot(recipe, parent, origin);
  // The first of the level's builds: the track's own visuals and what `then` adds run after it.
  root.getComponent<LevelVisuals>()->add(
      [recipe, origin, assets, then = std::move(then)](BuiltTrack& level) {
        if (!level.root) return;
        const BuiltTrack track = buildTrackUnder(recipe, *level.root, origin, assets);
        if (then) then(track);
      });
  return root;
}

void addLevelVisuals(const BuiltTrack& track, std::function<void(const BuiltTrack&)> build) {
  if (!build || !track.root) return;
  if (auto* visuals = track.root->getComponent<LevelVisuals>())
    visuals->add([build = std::move(build)](BuiltTrack& t) { build(t); });
  else
    build(track);
}

}  // namespace content
