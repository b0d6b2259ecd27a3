/*
 * Checks material and mesh data on the CPU, the copy of a material that a renderer makes, and the
 * overlay's list of quad providers. Generated shapes are tested by their geometry rather than
 * against stored vertices: winding against normals, and bounds against the requested size. Overlay
 * providers sit in a static list, so that test removes its own before it ends.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(MaterialData, OffsetsPerPropertyAndCopiesAreIndependent) {
  Material m(ShaderKind::Unlit, {1, 0, 0, 1});
  m.setTextureOffset({0.25f, 0.5f});
  m.setTextureOffset("_DetailTex", {1, 2});
  EXPECT_EQ(m.textureOffset(), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.textureOffset("_DetailTex"), Vec2(1, 2));
  EXPECT_EQ(m.textureOffset("_Other"), Vec2(0));

  Material copy(m);
  copy.setTextureOffset({0, 0});
  copy.setTint({0, 1, 0, 1});
  copy.setFloat("_Threshold", 0.8f);
  EXPECT_EQ(m.textureOffset(), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.tint(), Vec4(1, 0, 0, 1));
  // -1 is the fallback for a value never set, which shows that the copy's 0.8 did not reach m.
  EXPECT_EQ(m.getFloat("_Threshold", -1), -1);
  EXPECT_EQ(copy.getFloat("_Threshold"), 0.8f);

  LogCapture log;
  m.setTextureOffset({NAN, 0});
  m.setColor({INFINITY, 0, 0, 1});
  EXPECT_EQ(m.textureOffset(), Vec2(0.25f, 0.5f));
  EXPECT_EQ(m.color(), Vec4(1, 0, 0, 1));
  EXPECT_EQ(log.count("non-finite"), 2);
}

TEST(MeshRendererData, MaterialMakesAPerInstanceCopyOnce) {
  TestWorld world;
  MeshRenderer *a = nullptr, *b = nullptr;
  auto shared = std::make_shared<Material>();
  world.load([&] {
    a = createObject("a").addComponent<MeshRenderer>(Mesh::box(), shared);
    b = createObject("b").addComponent<MeshRenderer>(Mesh::box(), shared);
  });
  // The first call to material() gives a its own copy and later calls return that same one, while
  // b stays on the shared material, which keeps its white.
  auto own = a->material();
  own->setColor({0, 0, 1, 1});
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(shared->color(), Vec4(1));
  EXPECT_TRUE(a->isVisible());
  a->gameObject().setActive(false);
  EXPECT_FALSE(a->isVisible());
}

// Every generated triangle must face the way its vertex normals say (clockwise seen from outside).
TEST(MeshGenerators, ShapesAreClosedAndWoundOutwards) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;
  };
  const Case cases[] = {
      {"box", Mesh::box({2, 1, 4}), {2, 1, 4}},
      {"sphere", Mesh::sphere(1.0f), {2, 2, 2}},
      {"cylinder", Mesh::cylinder(0.5f, 3), {1, 3, 1}},
      {"plane", Mesh::plane(10, 6, 4), {10, 0, 6}},
      {"wedge", Mesh::wedge({2, 1, 4}), {2, 1, 4}},
      {"terrain", Mesh::terrain(8, 8, 16, [](float x, float z) { return 0.1f * x + 0.05f * z * z; }), {8, 0, 8}},
  };
  for (const Case& c : cases) {
    Mesh& m = *c.mesh;
    ASSERT_TRUE(m.validate()) << c.name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    int faced = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const auto a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
      // The cross product of two edges must point the same way as the summed vertex normals. A
      // triangle without area gives 0 and is not counted, so collapsed triangles fail the test
      // too.
      const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
      if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]) > 0) ++faced;
    }
    EXPECT_EQ(faced, static_cast<int>(m.indices.size() / 3)) << c.name;
    const Vec3 size = m.bounds().size();
    // A height of 0 in the table marks the plane and the terrain, for which only z is compared;
    // the terrain's heights come from its function.
    if (c.size.y > 0) {
      EXPECT_NEAR(size.x, c.size.x, 1e-4f) << c.name;
      EXPECT_NEAR(size.y, c.size.y, 1e-4f) << c.name;
    }
    EXPECT_NEAR(size.z, c.size.z, 1e-4f) << c.name;
  }
  // The wedge rises towards +z.
  auto w = Mesh::wedge({1, 2, 4});
  // Starts below any expected answer, so the check fails if no vertex is higher than 1.9. The
  // depth of 4 is centred, which puts the top edge at z 2.
  float topZ = -10;
  for (const Vec3& p : w->positions)
    if (p.y > 1.9f) topZ = std::max(topZ, p.z);
  EXPECT_NEAR(topZ, 2.0f, 1e-5f);
}

TEST(MeshData, ValidateDropsBadIndices) {
  LogCapture log;
  auto m = Mesh::quad();
  m->indices.insert(m->indices.end(), {0, 1, 99});
  const auto before = m->version();
  // The whole triangle holding 99 goes, leaving the quad's own 6 indices, and the version rises
  // because the data changed. The result is false even though the mesh has been repaired.
  EXPECT_FALSE(m->validate());
  EXPECT_EQ(m->indices.size(), 6u);
  EXPECT_GT(m->version(), before);
  EXPECT_TRUE(log.contains("dropped indices"));
}

// A long strip with two sub-meshes, cut into pieces: every triangle lands in exactly one piece, in its
// own sub-mesh, with the same corners and normals, and each piece is no longer than its cell.
TEST(MeshData, SplitKeepsEveryTriangleItsSubMeshAndItsNormals) {
  Mesh strip;
  for (int i = 0; i <= 10; ++i) {
    strip.positions.push_back({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
    // Row i holds vertices 2i and 2i + 1. The climbing right edge twists the strip, so normals
    // differ along it and a mixed-up one shows.
    strip.positions.push_back({1.0f, 0.1f * static_cast<float>(i), 10.0f * static_cast<float>(i)});
  }
  for (std::uint32_t i = 0; i < 10; ++i) strip.indices.insert(strip.indices.end(), {2 * i, 2 * i + 2, 2 * i + 1});
  for (std::uint32_t i = 0; i < 10; ++i) strip.indices.insert(strip.indices.end(), {2 * i + 1, 2 * i + 2, 2 * i + 3});
  strip.subMeshes = {{0, 30}, {30, 30}};
  strip.recalculateNormals();

  const auto pieces = strip.split(25.0f);
  ASSERT_EQ(pieces.size(), 4u);  // centres from z 3.3 to 96.7
  std::size_t triangles[2] = {0, 0};
  for (const auto& p : pieces) {
    ASSERT_EQ(p->subMeshCount(), 2);
    // Triangles are assigned by their centre and reach at most 6.7 past it, so a piece can be
    // about 25 + 2 * 6.7 = 38.4 long.
    EXPECT_LE(p->bounds().size().z, 40.0f);
    ASSERT_EQ(p->normals.size(), p->positions.size());
    for (int s = 0; s < 2; ++s) {
      const SubMesh sm = p->subMesh(s);
      triangles[s] += sm.count / 3;
      for (std::uint32_t k = sm.start; k < sm.start + sm.count; ++k) {
        const std::uint32_t v = p->indices[k];
        // No two strip vertices share a position, so an exact match finds the one original vertex.
        const auto it = std::find(strip.positions.begin(), strip.positions.end(), p->positions[v]);
        ASSERT_NE(it, strip.positions.end());
        EXPECT_EQ(p->normals[v], strip.normals[static_cast<std::size_t>(it - strip.positions.begin())]);
      }
    }
  }
  EXPECT_EQ(triangles[0], 10u);
  EXPECT_EQ(triangles[1], 10u);
  EXPECT_TRUE(strip.split(0.0f).empty());
}

TEST(OverlayProviders, CollectRunsInOrderAndRemovalWorks) {
  std::vector<int> seen;
  auto quadOf = [&](int id) {
    // id is captured by value because it is gone once quadOf returns. seen is captured by
    // reference, so no provider may stay registered after this test.
    return [&, id](std::vector<OverlayQuad>& out) {
      seen.push_back(id);
      OverlayQuad q;
      q.max = {1, 1};
      out.push_back(q);
    };
  };
  const int late = Overlay::addProvider(quadOf(3), 10);
  const int a = Overlay::addProvider(quadOf(1));
  const int b = Overlay::addProvider(quadOf(2));
  // Order 5 puts the throwing provider before the one at 10, so seeing 3 proves that collect goes
  // on after an exception.
  const int thrower = Overlay::addProvider([](std::vector<OverlayQuad>&) { throw std::runtime_error("boom"); }, 5);
  std::vector<OverlayQuad> quads;
  {
    LogCapture log;
    Overlay::collect(quads);
    EXPECT_TRUE(log.contains("provider failed: boom"));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, Vec4(1));
  EXPECT_EQ(quads[0].texture, nullptr);
  for (int t : {late, a, b, thrower}) Overlay::removeProvider(t);
  quads.clear();
  Overlay::collect(quads);
  EXPECT_TRUE(quads.empty());
}
