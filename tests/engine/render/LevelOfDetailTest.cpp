// Meshes' coarser levels: how they are made and checked, which one each quality level draws at
// each distance, and that a drawn scene draws the same things with fewer triangles.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/LevelOfDetail.h"

using namespace engine;
using render_test::RenderFixture;

namespace {
long triangles(const Mesh& m) { return static_cast<long>(m.indices.size() / 3); }

// The farthest a facet's middle lies inside the round surface of `radius` about the axis (a
// cylinder) or the centre (a sphere).
float deepestSag(const Mesh& m, float radius, bool aroundAxis) {
  float worst = 0.0f;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 c = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
    const Vec3 n = m.normals[m.indices[t]];
    if (aroundAxis && std::abs(n.y) > 0.5f) continue;  // a cylinder's flat caps are exact
    worst = std::max(worst, radius - glm::length(aroundAxis ? Vec2(c.x, c.z) : Vec2(glm::length(Vec2(c.x, c.z)), c.y)));
  }
  return worst;
}
}  // namespace

TEST(LevelOfDetail, RoundShapesCarryCoarserLevelsWithinTheirStatedError) {
  for (bool sphere : {true, false}) {
    SCOPED_TRACE(sphere ? "sphere" : "cylinder");
    const float radius = 0.5f;
    const auto m = sphere ? Mesh::sphereWithLods(radius, 16, 12) : Mesh::cylinderWithLods(radius, 1.0f, 16);
    ASSERT_EQ(m->lods().size(), 3u);  // 16 segments, then 11, 8 and 6
    const Mesh* finer = m.get();
    for (const Mesh::Lod& l : m->lods()) {
      EXPECT_LT(triangles(*l.mesh), triangles(*finer));
      EXPECT_EQ(l.mesh->subMeshCount(), m->subMeshCount());
      // The stated error covers the sag, and is not far above it (or nothing would use the level).
      const float sag = deepestSag(*l.mesh, radius, !sphere);
      EXPECT_GE(l.error, sag * 0.999f);
      EXPECT_LT(l.error, sag * 1.5f + 1e-4f);
      finer = l.mesh.get();
    }
    EXPECT_EQ(triangles(*finer), sphere ? 36 : 24);
  }
  // A shape already at the coarsest count has no levels.
  EXPECT_TRUE(Mesh::cylinderWithLods(0.5f, 1.0f, 6)->lods().empty());
  EXPECT_TRUE(Mesh::sphereWithLods(0.5f, 5, 3)->lods().empty());
}

TEST(LevelOfDetail, LevelsThatDoNotFitAreRefused) {
  Mesh m = *Mesh::box();
  const auto coarse = Mesh::box();
  EXPECT_FALSE(m.addLod(nullptr, 0.1f));
  EXPECT_FALSE(m.addLod(std::make_shared<Mesh>(), 0.1f));
  EXPECT_FALSE(m.addLod(coarse, 0.0f));
  EXPECT_FALSE(m.addLod(coarse, std::nanf("")));
  auto twoParts = std::make_shared<Mesh>(*coarse);
  twoParts->subMeshes = {{0, 18}, {18, 18}};
  EXPECT_FALSE(m.addLod(twoParts, 0.1f));
  EXPECT_TRUE(m.addLod(coarse, 0.1f));
  EXPECT_FALSE(m.addLod(coarse, 0.1f));  // no coarser than the one before
  EXPECT_TRUE(m.addLod(coarse, 0.2f));
  EXPECT_EQ(m.lods().size(), 2u);
  EXPECT_EQ(&m.lod(0), &m);
  EXPECT_EQ(&m.lod(1), coarse.get());
  EXPECT_EQ(&m.lod(7), &m);  // out of range: the mesh itself
  EXPECT_EQ(&m.lod(-1), &m);
  // A copy is a new mesh to edit: the levels stay behind.
  EXPECT_TRUE(Mesh(m).lods().empty());
}

TEST(LevelOfDetail, DeviationIsHowFarApartTwoSurfacesLie) {
  const auto box = Mesh::box();
  EXPECT_NEAR(Mesh::deviation(*box, *box), 0.0f, 1e-6f);
  // Every face of a box 1.2 m wide lies 0.1 m out; its corners 0.1 m from the nearest face of 1 m.
  const auto bigger = Mesh::box(Vec3(1.2f));
  EXPECT_NEAR(Mesh::deviation(*box, *bigger), 0.1f * std::sqrt(3.0f), 1e-4f);
  // Both ways: the taller box's top corners stand 0.2 m above the cube, the cube's top 0.2 m below its.
  const auto taller = Mesh::box({1, 1.4f, 1});
  EXPECT_NEAR(Mesh::deviation(*taller, *box), 0.2f, 1e-4f);
  EXPECT_NEAR(Mesh::deviation(*box, *taller), 0.2f, 1e-4f);
}

TEST(LevelOfDetail, EachQualityPicksTheLevelByDistanceAndSize) {
  // The benchmark's ball (levels of error 0.029, 0.054, 0.100 m) seen by a 60-degree camera on a
  // 1280x720 screen, which each quality level draws at its own render scale.
  const auto ball = Mesh::sphereWithLods(0.5f, 16, 12);
  const Mat4 proj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  struct Case {
    float distance, scale;
    int low, medium, high;
  };
  const Case cases[] = {
      {5, 1, 0, 0, 0},   {15, 1, 1, 0, 0},   {30, 1, 2, 1, 0},  {50, 1, 3, 2, 1},
      {100, 1, 3, 3, 2}, {200, 1, 3, 3, 3},  {50, 2, 2, 1, 0},  {200, 4, 3, 2, 1},
      {0, 1, 0, 0, 0},   {-3, 1, 0, 0, 0},   {50, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    for (int q = 0; q < 3; ++q) {
      const QualityLevel& level = QualitySettings::level(q);
      EXPECT_EQ(lod::levelFor(*ball, proj, 720.0f * level.renderScale, c.distance, c.scale, level.lodPixels),
                q == 0 ? c.low : q == 1 ? c.medium : c.high)
          << level.name << " at " << c.distance << " m, scale " << c.scale;
    }
  // Orthographic: the same at any distance, by the view's size.
  const Mat4 ortho = glm::ortho(-16.0f, 16.0f, -9.0f, 9.0f, 0.3f, 1000.0f);  // 18 m high over 720 px
  EXPECT_EQ(lod::levelFor(*ball, ortho, 720.0f, 5.0f, 1.0f, 1.0f), 0);   // 0.025 m a pixel
  EXPECT_EQ(lod::levelFor(*ball, ortho, 720.0f, 500.0f, 1.0f, 3.0f), 2);  // 0.075 m
}

TEST_F(RenderFixture, FarCopiesDrawCoarserLevelsAndStillDrawEveryOne) {
  QualitySettings::setQualityLevel(1);  // with the sun's shadows
  const auto ball = Mesh::sphereWithLods(0.5f, 24, 16);
  buildBasicScene([&] {
    for (int i = 0; i < 5; ++i) {
      auto& o = createObject("Ball");
      o.transform().setPosition({static_cast<float>(i - 2) * 0.3f * static_cast<float>(i * i + 1), 0,
                                 2.0f + static_cast<float>(i * i * i) * 2.0f});
      o.addComponent<MeshRenderer>(ball, std::make_shared<Material>(ShaderKind::Lit, Vec4(1)));
    }
  });
  system->sceneRenderer()->setLevelsOfDetail(false);
  const ScreenImage full = frame();
  const RenderStats before = system->stats();
  system->sceneRenderer()->setLevelsOfDetail(true);
  const ScreenImage coarse = frame();
  const RenderStats after = system->stats();
  QualitySettings::setQualityLevel(2);
  EXPECT_EQ(after.instances, before.instances);
  EXPECT_EQ(before.triangles, static_cast<long>(before.instances) * triangles(*ball));
  EXPECT_LT(after.triangles, before.triangles * 2 / 3);
  // The near ball keeps its full mesh in view (its shadow needs no more than a shadow texel holds).
  EXPECT_GT(after.triangles, triangles(*ball));
  int changed = 0;
  for (std::size_t i = 0; i < full.rgba.size(); i += 4)
    changed += std::abs(int(full.rgba[i]) - int(coarse.rgba[i])) + std::abs(int(full.rgba[i + 1]) - int(coarse.rgba[i + 1])) > 48;
  EXPECT_LT(changed, kWidth * kHeight / 200);
}
