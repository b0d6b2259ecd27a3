// Static renderers merged per cell and material: the same picture in fewer draws, every change to a
// member shown at once (nothing stale, nothing gone read), and cells out of view left out.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Engine.h"

using namespace engine;
using render_test::RenderFixture;

namespace {
// Pixels whose colour moved by more than a rounding step.
int changedPixels(const ScreenImage& a, const ScreenImage& b) {
  if (a.rgba.size() != b.rgba.size()) return -1;
  int changed = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    changed += d > 24;
  }
  return changed;
}

class StaticMerge : public RenderFixture {
 protected:
  // A field of static props in front of the camera: balls with levels, boxes and ramps (some
  // mirrored) in two materials, casting shadows on a static floor.
  void buildField() {
    buildBasicScene([&] {
      red = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.9f, 0.3f, 0.2f, 1));
      blue = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.2f, 0.4f, 0.9f, 1));
      const std::shared_ptr<Mesh> shapes[] = {Mesh::sphereWithLods(0.5f, 16, 12), Mesh::box(), Mesh::wedge()};
      auto& floor = createObject("Floor");
      floor.transform().setPosition({0, -1, 20});
      floor.addComponent<MeshRenderer>(Mesh::plane(60, 60), std::make_shared<Material>(ShaderKind::Lit, Vec4(0.6f)))
          ->isStatic = true;
      for (int i = 0; i < 24; ++i) {
        auto& o = createObject("Prop" + std::to_string(i));
        o.transform().setPosition({static_cast<float>(i % 6) * 1.6f - 4.0f, -0.4f, 4.0f + static_cast<float>(i / 6) * 5.0f});
        o.transform().setEulerAngles({0, static_cast<float>(i * 41 % 360), 0});
        o.transform().setLocalScale(i % 5 == 2 ? Vec3(-1, 1, 1) : Vec3(1));
        auto* r = o.addComponent<MeshRenderer>(shapes[i % 3], i % 2 ? red : blue);
        r->isStatic = true;
        props.push_back(&o);
      }
    });
  }

  // The frame drawn merged, then one copy at a time, with their stats.
  struct Pair {
    ScreenImage merged, single;
    RenderStats mergedStats, singleStats;
  };
  Pair both() {
    Pair p;
    system->sceneRenderer()->setStaticMerging(false);
    p.single = frame();
    p.singleStats = system->stats();
    system->sceneRenderer()->setStaticMerging(true);
    p.merged = frame();
    p.mergedStats = system->stats();
    return p;
  }

  std::shared_ptr<Material> red, blue;
  std::vector<GameObject*> props;
};
}  // namespace

TEST_F(StaticMerge, DrawsTheSamePictureInFewerDrawsAtEveryQuality) {
  buildField();
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(QualitySettings::level(level).name);
    QualitySettings::setQualityLevel(level);
    const Pair p = both();
    EXPECT_EQ(changedPixels(p.merged, p.single), 0);
    EXPECT_LT(p.mergedStats.drawCalls, p.singleStats.drawCalls);
    // Every copy is still drawn, merged in view and (with shadows) as a copy in the shadow map, with
    // the same levels.
    EXPECT_GT(p.mergedStats.merged, 20);
    EXPECT_EQ(p.mergedStats.merged + p.mergedStats.instances, p.singleStats.instances);
    EXPECT_EQ(p.mergedStats.triangles, p.singleStats.triangles);
  }
  QualitySettings::setQualityLevel(2);
}

TEST_F(StaticMerge, EveryChangeToAMemberRebuildsItsCellAndShowsAtOnce) {
  buildField();
  frame();
  const StaticBatches& batches = system->sceneRenderer()->staticBatches();
  const long built = batches.rebuilds();
  frame();
  EXPECT_EQ(batches.rebuilds(), built) << "a frame with no change built again";
  auto green = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.2f, 0.9f, 0.3f, 1));
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"moved", [&] { props[0]->transform().setPosition({0, 0.5f, 7}); }},
      {"scaled", [&] { props[1]->transform().setLocalScale({2, 0.5f, 1}); }},
      {"disabled renderer", [&] { props[2]->getComponent<MeshRenderer>()->setEnabled(false); }},
      {"inactive object", [&] { props[3]->setActive(false); }},
      {"destroyed", [&] { world.engine().destroyImmediate(props[4]); }},
      {"re-materialed", [&] { props[5]->getComponent<MeshRenderer>()->setSharedMaterial(green); }},
      {"re-meshed", [&] { props[6]->getComponent<MeshRenderer>()->mesh = Mesh::sphere(0.8f, 8, 6); }},
      {"mesh edited", [&] {
         auto& m = *props[7]->getComponent<MeshRenderer>()->mesh;  // the shared box: every box changes
         for (Vec3& v : m.positions) v.y *= 2.0f;
         m.markChanged();
       }},
      {"no longer static", [&] { props[8]->getComponent<MeshRenderer>()->isStatic = false; }},
      {"added", [&] {
         world.engine().beginBuild();
         auto& o = createObject("Late");
         o.transform().setPosition({1, 0, 9});
         o.addComponent<MeshRenderer>(Mesh::box(), green)->isStatic = true;
         world.engine().endBuild();
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const ScreenImage before = frame();
    const long rebuilt = batches.rebuilds();
    change();
    const Pair p = both();
    EXPECT_GT(batches.rebuilds(), rebuilt);
    // Leaving the merged set changes how it is drawn, not what.
    if (name != "no longer static") EXPECT_GT(changedPixels(before, p.merged), 0) << "the change does not show";
    EXPECT_EQ(changedPixels(p.merged, p.single), 0) << "merged geometry is stale";
    EXPECT_EQ(p.mergedStats.merged + p.mergedStats.instances, p.singleStats.instances) << "copies lost or drawn twice";
  }
}

TEST_F(StaticMerge, CellsOutOfViewAreNotDrawn) {
  QualitySettings::setQualityLevel(0);  // no shadow map: only the camera's view
  buildBasicScene([&] {
    auto mat = std::make_shared<Material>(ShaderKind::Lit, Vec4(1));
    // Ten in front and ten far behind the camera, a cell apart.
    for (int i = 0; i < 20; ++i) {
      auto& o = createObject("Prop");
      o.transform().setPosition({static_cast<float>(i % 10) * 0.8f + 0.5f, 0, i < 10 ? 10.0f : -150.0f});
      o.addComponent<MeshRenderer>(Mesh::box(), mat)->isStatic = true;
    }
  });
  frame();
  const RenderStats s = system->stats();
  EXPECT_EQ(system->sceneRenderer()->staticBatches().cells(), 2);
  EXPECT_EQ(s.merged, 10);
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.triangles, 10 * 12);
  camera->transform().setEulerAngles({0, 180, 0});
  frame();
  EXPECT_EQ(system->stats().merged, 10);
  EXPECT_EQ(system->stats().drawCalls, 1);
  QualitySettings::setQualityLevel(2);
}
