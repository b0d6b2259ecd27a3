// The development aids on a real level: every invisible box collider gets an outline the size of its
// box, the engine's gizmos record one box per live outline, and the keys switch the aids.
#include <gtest/gtest.h>

#include "DevAids.h"
#include "content/RaceFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "race/dev/CameraTransition.h"
#include "race/dev/ColliderGizmoDrawer.h"

using namespace engine;

namespace {
// The activity filter sits inside the walk, so one helper counts either the live outlines alone or
// the inactive ones as well.
int count(const char* name, bool activeOnly) {
  int n = 0;
  Engine::current().forEachObject([&](GameObject& o) { n += o.name == name && (!activeOnly || o.activeInHierarchy()); },
                                  true);
  return n;
}
// An outline is recognised by its exact shape and colour. A change to the colour it is drawn in
// has to be repeated here, or the drawn count falls to 0.
bool isOutline(const Gizmos::Item& i) { return i.shape == Gizmos::Shape::Cube && i.color == Vec4(255, 220, 0, 150); }
}  // namespace

TEST(DevAids, OutlinesFitEveryInvisibleBoxOfTheLiveLevelAndGoAgain) {
  RaceWorld rw;
  Settings::setInt("CurLevel", 2);
  rw.load("21 to 30 levels");
  rw.world.step();
  app::outlineColliders();
  rw.world.step();

  // Every wall box of the live level carries one, and its corners are the box's.
  int walls = 0;
  Engine::current().forEachObject([&](GameObject& o) {
    // A wall with a renderer can be seen already and needs no outline.
    if (o.name != "Boundary" || o.getComponent<MeshRenderer>()) return;
    const auto* box = o.getComponent<BoxCollider>();
    // This leaves only the lambda for the current object, and the walk goes on with the next.
    ASSERT_NE(box, nullptr);
    int outlines = 0;
    for (Transform* c : o.transform().children())
      if (c->gameObject().name == "ColliderOutline") {
        ++outlines;
        // (0.5, 0.5, 0.5) is the corner of a unit cube, so the outline's transform has to stretch
        // it to the box. A box of size (4, 2, 10) has that corner at (2, 1, 5) in the wall's own
        // space. No centre offset is added, so the box is expected to be centred on its wall.
        const Vec3 corner = c->transformPoint(Vec3(0.5f));
        EXPECT_NEAR(glm::distance(corner, o.transform().transformPoint(box->size() * 0.5f)), 0.0f, 1e-3f);
      }
    EXPECT_EQ(outlines, 1);
    ++walls;
  });
  // Without this, a level with no matching walls would pass with none of the checks above having
  // run.
  EXPECT_GT(walls, 100);
  // Outlining again adds none.
  const int outlines = count("ColliderOutline", false);
  app::outlineColliders();
  EXPECT_EQ(count("ColliderOutline", false), outlines);

  app::GizmoDrawing drawing;
  drawing.capture();
  int drawn = 0;
  for (const auto& item : drawing.items()) drawn += isOutline(item);
  EXPECT_EQ(drawn, count("ColliderOutline", true));

  app::removeOutlines();
  rw.world.step();
  EXPECT_EQ(count("ColliderOutline", false), 0);
}

TEST(DevAids, F9SwitchesTheOutlinesAndF10TheLayoutCameraThatSpaceBlends) {
  RaceWorld rw;
  auto& input = *rw.world.engine().module<InputSystem>();
  auto& aids = rw.world.engine().addModule(std::make_unique<app::DevAids>(false, true));
  rw.load("Stunt Map");
  rw.world.step();
  auto press = [&](Key k) {
    // The key is down for one frame and up for the next, so a later press of the same key starts
    // from a released key.
    input.injectKey(k, true);
    rw.world.step();
    input.injectKey(k, false);
    rw.world.step();
  };
  EXPECT_EQ(count("ColliderOutline", false), 0);
  press(Key::F9);
  EXPECT_TRUE(aids.outlines());
  EXPECT_GT(count("ColliderOutline", true), 50);
  press(Key::F10);
  ASSERT_TRUE(aids.layoutCamera());
  auto* blend = findObjectOfType<CameraTransition>();
  // The lines below go through both pointers, so the test has to stop here if either is null.
  ASSERT_TRUE(blend && blend->mainCamera);
  EXPECT_TRUE(blend->mainCamera->orthographic);
  press(Key::Space);
  rw.world.run(3.2);
  EXPECT_FALSE(blend->mainCamera->orthographic);
  EXPECT_FLOAT_EQ(blend->mainCamera->fieldOfView, 60.0f);
  press(Key::F10);
  press(Key::F9);
  EXPECT_FALSE(aids.layoutCamera());
  EXPECT_EQ(count("ColliderOutline", false), 0);
}
