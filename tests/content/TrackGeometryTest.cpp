// The first theme's tracks as they are drawn: the road is its own collider, sand and mud lie on it,
// walls run unbroken, bends bank gently, the land is level by the road, and no scenery stands on it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "RaceFixture.h"
#include "content/build/LowPoly.h"
#include "content/scenes/SceneLook.h"
#include "content/tracks/Theme1Tracks.h"
#include "content/tracks/TrackGround.h"
#include "content/tracks/TrackMeshes.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using content::TrackPath;
namespace mesh = content::trackmesh;

namespace {

const auto& tracks() { return content::theme1Tracks(); }

using PointKey = std::tuple<long, long, long>;
PointKey keyOf(Vec3 p) { return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)}; }

// Every edge, with vertices welded by position, is shared by exactly two triangles: no cracks.
int openEdges(const Mesh& m) {
  std::map<std::pair<PointKey, PointKey>, int> uses;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      PointKey a = keyOf(m.positions[m.indices[i + e]]), b = keyOf(m.positions[m.indices[i + (e + 1) % 3]]);
      if (b < a) std::swap(a, b);
      if (a != b) ++uses[{a, b}];
    }
  int open = 0;
  for (const auto& [edge, n] : uses) open += n != 2;
  return open;
}

// Height of the road's collider surface under (x, z), or NaN off it.
float surfaceBelow(const mesh::Surface& s, float x, float z) {
  for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
    const Vec3 a = s.vertices[static_cast<std::size_t>(s.indices[i])], b = s.vertices[static_cast<std::size_t>(s.indices[i + 1])],
               c = s.vertices[static_cast<std::size_t>(s.indices[i + 2])];
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::abs(d) < 1e-9f) continue;
    const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    const float l3 = 1.0f - l1 - l2;
    if (l1 >= -1e-4f && l2 >= -1e-4f && l3 >= -1e-4f) return l1 * a.y + l2 * b.y + l3 * c.y;
  }
  return std::nanf("");
}

}  // namespace

TEST(TrackGeometry, TheDrawnRoadIsItsOwnColliderFacingUp) {
  for (const auto& r : tracks()) {
    TrackPath path(r);
    auto road = mesh::road(path, r.roadWidth);
    const mesh::Surface collider = mesh::roadSurface(path, r.roadWidth);
    ASSERT_EQ(road->subMeshCount(), 2) << r.name;
    const SubMesh top = road->subMesh(0);
    ASSERT_EQ(top.count, collider.indices.size()) << r.name;
    for (std::uint32_t i = 0; i < top.count; i += 3) {
      std::vector<PointKey> drawn, hit;
      for (std::uint32_t k = 0; k < 3; ++k) {
        drawn.push_back(keyOf(road->positions[road->indices[top.start + i + k]]));
        hit.push_back(keyOf(collider.vertices[static_cast<std::size_t>(collider.indices[i + k])]));
      }
      std::sort(drawn.begin(), drawn.end());
      std::sort(hit.begin(), hit.end());
      ASSERT_EQ(drawn, hit) << r.name << " triangle " << i / 3;
      EXPECT_GT(road->normals[road->indices[top.start + i]].y, 0.9f) << r.name;
    }
  }
}

TEST(TrackGeometry, SandAndMudLieJustAboveTheRoadAndFadeAtTheirEdges) {
  int patches = 0;
  for (const auto& r : tracks()) {
    TrackPath path(r);
    const mesh::Surface road = mesh::roadSurface(path, r.roadWidth);
    for (const auto& p : r.patches) {
      auto m = mesh::patch(path, p.from, p.to, p.lateral, p.width > 0 ? p.width : r.roadWidth, r.roadWidth * 0.5f, 1);
      ASSERT_FALSE(m->positions.empty()) << r.name;
      ++patches;
      float faded = 1.0f, solid = 0.0f;
      for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const Vec3 v = m->positions[i];
        const float below = surfaceBelow(road, v.x, v.z);
        ASSERT_FALSE(std::isnan(below)) << r.name << ": a patch reaches off the road at s " << p.from;
        EXPECT_GE(v.y - below, 0.005f) << r.name << " patch at " << p.from;  // never sunk into the road
        EXPECT_LE(v.y - below, 0.05f) << r.name << " patch at " << p.from;   // nor standing on it as a step
        faded = std::min(faded, m->colors[i].a);
        solid = std::max(solid, m->colors[i].a);
      }
      EXPECT_EQ(faded, 0.0f) << r.name;
      EXPECT_GT(solid, 0.9f) << r.name;
    }
  }
  EXPECT_GE(patches, 10);
}

// Behind the start line the road comes down to the land and thins out into it: no gap or step where it
// leaves the road's first edge, never under the ground, and nothing left of it at its far end.
TEST(TrackGeometry, TheRoadsStartEndFadesIntoTheLandWithoutAStep) {
  for (const auto& r : tracks()) {
    TrackPath path(r);
    auto fade = mesh::startFade(path, r.roadWidth, 7.0f, 1);
    ASSERT_FALSE(fade->positions.empty()) << r.name;
    const Vec3 back = -path.forward(0.0f);
    float farthest = 0.0f, farAlpha = 1.0f, nearAlpha = 1.0f;
    for (std::size_t i = 0; i < fade->positions.size(); ++i) {
      const Vec3 v = fade->positions[i];
      const float behind = glm::dot(v - path.point(0.0f), back);
      EXPECT_GE(behind, -1e-4f) << r.name << ": reaches onto the road";
      EXPECT_GE(v.y, 0.0f) << r.name << ": sinks into the ground";
      if (behind < 1e-4f) {
        // On the line through the road's first edge, at its height (including the flat under the walls).
        const float lateral = glm::dot(v - path.point(0.0f), path.right(0.0f));
        EXPECT_LT(glm::distance(v, path.point(0.0f, lateral)), 0.01f) << r.name;
        nearAlpha = std::min(nearAlpha, fade->colors[i].a);
      }
      if (behind > farthest + 1e-3f) farthest = behind, farAlpha = fade->colors[i].a;
      else if (std::abs(behind - farthest) < 1e-3f) farAlpha = std::max(farAlpha, fade->colors[i].a);
    }
    EXPECT_EQ(nearAlpha, 1.0f) << r.name;
    EXPECT_EQ(farAlpha, 0.0f) << r.name;
    EXPECT_NEAR(farthest, 7.0f, 0.01f) << r.name;
  }
}

TEST(TrackGeometry, WallsRunUnbrokenFromStartToFinishBesideTheRoadsEdge) {
  for (const auto& r : tracks()) {
    TrackPath path(r);
    const float offset = r.roadWidth * 0.5f + 0.6f;
    for (float side : {-1.0f, 1.0f}) {
      auto wall = mesh::wall(path, offset, side, 2.3f);
      EXPECT_EQ(openEdges(*wall), 0) << r.name << " side " << side;
      // Its foot meets the road's edge, so no light shows between them.
      const Bounds b = wall->bounds();
      EXPECT_LT(b.min.y, path.height(0.0f) - 0.2f) << r.name;
      for (std::size_t i = 0; i < path.distances().size(); i += 10) {
        const Vec3 edge = path.point(path.distances()[i], side * r.roadWidth * 0.5f);
        float nearest = 1e9f;
        for (const Vec3& p : wall->positions) nearest = std::min(nearest, glm::distance(Vec2(p.x, p.z), Vec2(edge.x, edge.z)));
        EXPECT_LT(nearest, 0.15f) << r.name << " at " << path.distances()[i];
      }
    }
  }
}

TEST(TrackGeometry, BendsBankGentlyIntoTheTurnAndTheEndsStayLevel) {
  for (const auto& r : tracks()) {
    TrackPath path(r);
    float most = 0.0f;
    for (float s = 0.0f; s <= path.length(); s += 1.0f) {
      const float bank = path.bank(s);
      most = std::max(most, std::abs(bank));
      ASSERT_LE(std::abs(bank), 3.5f) << r.name << " at " << s;
      // The road rolls about its lower edge: neither edge is below the centre line's height.
      const float half = r.roadWidth * 0.5f;
      EXPECT_GE(std::min(path.point(s, -half).y, path.point(s, half).y), path.height(s) - 1e-4f) << r.name;
    }
    for (float s : {0.0f, 6.0f, path.length() - 6.0f, path.length()}) EXPECT_EQ(path.bank(s), 0.0f) << r.name << " at " << s;
    EXPECT_GT(most, 0.5f) << r.name << " has no bend that banks";
  }
  // The third track's tightest bend turns right: its left, outer side stands higher.
  TrackPath hairpin(tracks()[2]);
  const float s = 198.0f;
  EXPECT_GT(std::abs(hairpin.bank(s)), 2.5f);
  const float outer = hairpin.bank(s) > 0 ? -7.0f : 7.0f;
  EXPECT_GT(hairpin.point(s, outer).y, hairpin.point(s, -outer).y + 0.5f);
}

TEST(TrackGeometry, TheLandIsLevelByTheRoadAndRisesIntoDunesAwayFromIt) {
  const auto& r = tracks()[2];
  TrackPath path(r);
  const content::Relief relief = content::scenes::desertTrackLook().relief;
  content::TrackGround ground(path, r.roadWidth, relief, {-480, -280}, {480, 840}, 7);
  for (float s = 0.0f; s < path.length(); s += 4.0f)
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 p = path.point(s, side * (r.roadWidth * 0.5f + relief.flat - 1.0f));
      EXPECT_LT(ground.heightAt(p.x, p.z), 0.01f) << "beside the road at " << s;
    }
  float highest = 0.0f, lowest = 1e9f;
  for (float x = -400.0f; x <= 400.0f; x += 10.0f)
    for (float z = -200.0f; z <= 800.0f; z += 10.0f) {
      const float h = ground.heightAt(x, z);
      lowest = std::min(lowest, h);
      if (ground.distanceToRoad(x, z) > 55.0f) highest = std::max(highest, h);
    }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_GT(highest, relief.height * 0.5f);
  // Its tiles cover the land they were made for.
  const auto tiles = ground.tiles(160.0f, 8.0f);
  Bounds all{Vec3(1e9f), Vec3(-1e9f)};
  for (const auto& t : tiles) {
    all.min = glm::min(all.min, t->bounds().min);
    all.max = glm::max(all.max, t->bounds().max);
  }
  EXPECT_LE(all.min.x, -480.0f + 1e-3f);
  EXPECT_GE(all.max.z, 840.0f - 1e-3f);
}

TEST(LowPolyScenery, RocksAndMesasAreClosedSolidsStandingOnTheGround) {
  for (unsigned seed : {1u, 2u, 3u}) {
    for (auto m : {content::lowpoly::rock(seed), content::lowpoly::mesa(seed)}) EXPECT_EQ(openEdges(*m), 0) << seed;
  }
  EXPECT_NEAR(content::lowpoly::mesa(4)->bounds().min.y, 0.0f, 1e-5f);
}

TEST(LowPolyScenery, RocksAndCactiCarryCloseCoarserLevelsThatAreStillClosed) {
  for (unsigned seed : {1u, 2u, 3u}) {
    for (auto m : {content::lowpoly::rock(seed), content::lowpoly::cactus(seed, 1.0f)}) {
      ASSERT_FALSE(m->lods().empty()) << seed;
      const engine::Mesh* finer = m.get();
      for (const engine::Mesh::Lod& l : m->lods()) {
        EXPECT_LT(l.mesh->indices.size(), finer->indices.size()) << seed;
        EXPECT_EQ(l.mesh->colors.size(), l.mesh->positions.size()) << seed;      // ribs keep their shades
        EXPECT_LT(l.error, 0.2f * glm::length(m->bounds().size())) << seed;      // the same thing, coarser
        EXPECT_NEAR(l.mesh->bounds().min.y, m->bounds().min.y, l.error + 1e-5f) << seed;
        finer = l.mesh.get();
      }
    }
    EXPECT_EQ(openEdges(content::lowpoly::rock(seed)->lod(1)), 0) << seed;
  }
}

TEST(Theme1Levels, EachHasItsLandAndWallsAndNoSceneryOnTheRoad) {
  RaceWorld rw;
  rw.load("1 to 10 levels");
  GameObject* levels = GameObject::find("Levels");
  ASSERT_NE(levels, nullptr);
  for (const auto& r : tracks()) {
    Transform* level = levels->transform().find(r.name);
    ASSERT_NE(level, nullptr) << r.name;
    level->gameObject().setActive(true);  // what is only drawn is built when the level is switched on
    Transform& root = *level;
    ASSERT_NE(root.find("Land"), nullptr) << r.name;
    ASSERT_NE(root.find("Scenery"), nullptr) << r.name;
    Transform* walls = root.find("Boundaries");
    ASSERT_NE(walls, nullptr);
    EXPECT_NE(walls->find("WallLeft"), nullptr);
    // What trucks hit along the walls is not drawn: the continuous walls are. Only the two pieces
    // across the ends of the road are drawn as they are.
    int boxes = 0, drawn = 0;
    for (Transform* c : walls->children())
      if (c->gameObject().name == "Boundary") {
        ++boxes;
        drawn += c->gameObject().getComponent<MeshRenderer>() != nullptr;
        EXPECT_NE(c->gameObject().getComponent<BoxCollider>(), nullptr);
      }
    EXPECT_GT(boxes, 100) << r.name;
    EXPECT_EQ(drawn, 2) << r.name;
    TrackPath path(r);
    const Vec3 origin = root.position();
    auto offRoad = [&](Vec3 world) {
      float nearest = 1e9f;
      for (const Vec2& p : path.samples()) nearest = std::min(nearest, glm::distance(Vec2(world.x - origin.x, world.z - origin.z), p));
      return nearest;
    };
    for (MeshRenderer* m : root.find("Scenery")->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
      const Bounds b = m->worldBounds();
      // Props by where they stand; long ones (fences) by every point of them.
      std::vector<Vec3> points{b.center()};
      if (glm::length(b.size()) > 20.0f) {
        points.clear();
        for (const Vec3& v : m->mesh->positions) points.push_back(Vec3(m->transform().localToWorld() * Vec4(v, 1.0f)));
      }
      for (const Vec3& p : points)
        ASSERT_GT(offRoad(p), r.roadWidth * 0.5f + 1.5f) << r.name << ": " << m->gameObject().name << " on the road";
    }
  }
}
