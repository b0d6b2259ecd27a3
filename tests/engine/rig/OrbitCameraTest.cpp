#include <gtest/gtest.h>

#include "engine/core/TestWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/rig/OrbitCamera.h"

using namespace engine;

namespace {
// The garage: a truck at the origin and a camera 10 m behind it and 5 m up, orbiting it.
struct Garage {
  TestWorld w{0.02};
  InputSystem* input = nullptr;
  OrbitCamera* orbit = nullptr;
  Transform* truck = nullptr;

  Garage() {
    input = &w.engine().addModule(std::make_unique<InputSystem>());
    w.load([&] {
      truck = &createObject("Truck").transform();
      auto& cam = createObject("Main Camera");
      cam.transform().setPosition({0, 5, -10});
      orbit = cam.addComponent<OrbitCamera>();
      orbit->target = *truck;
      orbit->smoothing = 0.0f;
      orbit->minDistance = 2.0f;
      orbit->maxDistance = 30.0f;
    });
    w.step();
  }
  // Press, move by `delta` pixels, release.
  void drag(Vec2 from, Vec2 delta) {
    input->injectMouseMove(from);
    input->injectMouseButton(0, true);
    w.step();
    input->injectMouseMove(from + delta);
    w.step();
    input->injectMouseButton(0, false);
    w.step();
  }
  Vec3 position() const { return orbit->transform().position(); }
  float height() const { return position().y; }
};
}  // namespace

TEST(OrbitCamera, DragTurnsAboutTheTargetAndTheLockedAxisHolds) {
  Garage g;
  const float distance = glm::length(g.position());
  const float pitch = g.orbit->pitch();
  EXPECT_NEAR(pitch, glm::degrees(std::asin(5.0f / distance)), 1e-3f);
  EXPECT_NEAR(g.orbit->yaw(), 0.0f, 1e-3f);

  // Locked to horizontal (the default): only the heading turns, height and distance stay.
  g.drag({500, 500}, {100, 80});
  EXPECT_NEAR(g.orbit->yaw(), 25.0f, 1e-3f);
  EXPECT_NEAR(g.orbit->pitch(), pitch, 1e-3f);
  EXPECT_NEAR(g.height(), 5.0f, 1e-3f);
  EXPECT_NEAR(glm::length(g.position()), distance, 1e-3f);
  // It faces the target.
  EXPECT_NEAR(glm::dot(g.orbit->transform().forward(), glm::normalize(-g.position())), 1.0f, 1e-4f);

  // Free: the drag tilts too, within the pitch limits.
  g.orbit->lockPitch = false;
  g.drag({500, 500}, {0, 40});
  EXPECT_NEAR(g.orbit->pitch(), pitch + 10.0f, 1e-3f);
  g.drag({500, 500}, {0, 4000});
  EXPECT_FLOAT_EQ(g.orbit->pitch(), g.orbit->maxPitch);

  // Yaw locked: sideways drags do nothing.
  g.orbit->lockYaw = true;
  const float yaw = g.orbit->yaw();
  g.drag({500, 500}, {300, 0});
  EXPECT_FLOAT_EQ(g.orbit->yaw(), yaw);

  // A press without movement turns nothing.
  g.orbit->lockYaw = false;
  g.drag({900, 100}, {0, 0});
  EXPECT_FLOAT_EQ(g.orbit->yaw(), yaw);
}

TEST(OrbitCamera, ZoomOnlyWhenSwitchedOnAndWithinLimits) {
  Garage g;
  const float d0 = g.orbit->distance;
  g.input->injectScroll({0, 3});
  g.w.step();
  EXPECT_FLOAT_EQ(g.orbit->distance, d0);

  g.orbit->zoomEnabled = true;
  g.input->injectScroll({0, 3});
  g.w.step();
  EXPECT_NEAR(g.orbit->distance, d0 - 3.0f, 1e-3f);
  EXPECT_NEAR(glm::length(g.position()), d0 - 3.0f, 1e-3f);
  g.input->injectScroll({0, 100});
  g.w.step();
  EXPECT_FLOAT_EQ(g.orbit->distance, 2.0f);

  // Pinch: spreading two fingers moves in, and rotation waits for a single finger.
  g.orbit->distance = 10.0f;
  g.input->injectTouch(1, TouchPhase::Began, {400, 500});
  g.input->injectTouch(2, TouchPhase::Began, {600, 500});
  g.w.step();
  g.input->injectTouch(1, TouchPhase::Moved, {300, 500});
  g.input->injectTouch(2, TouchPhase::Moved, {700, 500});
  g.w.step();
  EXPECT_NEAR(g.orbit->distance, 10.0f - 200.0f * g.orbit->zoomPerPinchPixel, 1e-3f);
  EXPECT_NEAR(g.orbit->yaw(), 0.0f, 1e-3f);
}

TEST(OrbitCamera, ABadSensitivityKeepsTheLastGoodPose) {
  Garage g;
  const Vec3 before = g.position();
  g.orbit->degreesPerPixel = std::nanf("");
  g.orbit->lockPitch = false;
  g.drag({500, 500}, {100, 100});
  EXPECT_EQ(g.position(), before);
  g.orbit->degreesPerPixel = 0.25f;  // and it recovers
  g.drag({500, 500}, {100, 0});
  EXPECT_NEAR(g.orbit->yaw(), 25.0f, 1e-3f);
}

TEST(OrbitCamera, DragsTurnItWhileTheGameIsPaused) {
  Garage g;
  g.orbit->smoothing = 0.2f;
  g.w.engine().setTimeScale(0.0f);
  g.drag({500, 500}, {200, 0});
  g.w.step(60);
  EXPECT_NEAR(g.orbit->yaw(), 50.0f, 0.1f);
}
