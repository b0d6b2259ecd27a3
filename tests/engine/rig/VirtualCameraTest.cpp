#include <gtest/gtest.h>

#include "engine/core/TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyPath.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

namespace {
void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// One brain, one virtual camera and a target truck turned 90 degrees to the right.
struct Scene {
  TestWorld w{0.02};
  Camera* camera = nullptr;
  VirtualCamera* vcam = nullptr;
  Transform* truck = nullptr;
  DollyPath* path = nullptr;

  Scene() {
    w.load([&] {
      auto& cam = createObject("Main Camera");
      camera = cam.addComponent<Camera>();
      cam.addComponent<CameraBrain>();
      auto& t = createObject("Truck");
      t.transform().setPosition({5, 0, 5});
      t.transform().setEulerAngles({0, 90, 0});
      truck = &t.transform();
      auto& track = createObject("Track");
      track.transform().setPosition({0, 2, 0});
      path = track.addComponent<DollyPath>();
      path->waypoints = {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}};
      vcam = createObject("VCam").addComponent<VirtualCamera>();
      vcam->damping = Vec3(0.0f);
    });
  }
  Vec3 shown() const { return camera->transform().position(); }
};
}  // namespace

TEST(VirtualCamera, FollowOffsetIsReadInTheBindingFrame) {
  struct Case {
    BindingMode mode;
    Vec3 expected;
  };
  const Case cases[] = {
      {BindingMode::LockToTarget, {0, 2, 5}},
      {BindingMode::LockToTargetWithWorldUp, {0, 2, 5}},
      {BindingMode::LockToTargetOnAssign, {0, 2, 5}},
      {BindingMode::WorldSpace, {5, 2, 0}},
  };
  for (const auto& c : cases) {
    Scene s;
    s.vcam->bindingMode = c.mode;
    s.vcam->followOffset = {0, 2, -5};
    s.vcam->follow = *s.truck;
    s.w.step();
    expectNear(s.shown(), c.expected);
  }
  // Simple follow: behind the target as seen from where the camera stands, whatever way the target faces.
  {
    Scene s;
    s.vcam->transform().setPosition({5, 0, -20});
    s.vcam->bindingMode = BindingMode::SimpleFollowWithWorldUp;
    s.vcam->followOffset = {3, 2, -4};  // 5 m back, 2 m up
    s.vcam->follow = *s.truck;
    s.w.step();
    expectNear(s.shown(), {5, 2, 0});
  }
  // On assign: later turns of the target no longer swing the camera round.
  Scene s;
  s.vcam->bindingMode = BindingMode::LockToTargetOnAssign;
  s.vcam->followOffset = {0, 2, -5};
  s.vcam->follow = *s.truck;
  s.w.step();
  s.truck->setEulerAngles({0, 0, 0});
  s.w.step();
  expectNear(s.shown(), {0, 2, 5});
  s.vcam->bindingMode = BindingMode::LockToTarget;
  s.w.step();
  expectNear(s.shown(), {5, 2, 0});
}

TEST(VirtualCamera, LookAtAimsAndDampingLagsBehindAMovingTarget) {
  Scene s;
  s.vcam->bindingMode = BindingMode::WorldSpace;
  s.vcam->followOffset = {0, 0, -10};
  s.vcam->follow = *s.truck;
  s.vcam->lookAt = *s.truck;
  s.vcam->damping = Vec3(1.0f);
  s.w.step();
  expectNear(s.shown(), {5, 0, -5});  // the first frame places it outright
  EXPECT_NEAR(glm::dot(s.camera->transform().forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f);

  s.truck->setPosition({15, 0, 5});
  s.w.step(10);  // 0.2 s of a 1 s damping
  const float x = s.shown().x;
  EXPECT_GT(x, 6.0f);
  EXPECT_LT(x, 14.0f);
  EXPECT_GT(s.camera->transform().forward().x, 0.05f);  // still aims at the truck
  s.w.step(100);
  EXPECT_NEAR(s.shown().x, 15.0f, 0.01f);
}

TEST(VirtualCamera, DollyPositionPlacesTheCameraOnThePath) {
  Scene s;
  s.vcam->dolly.emplace();
  s.vcam->dolly->path = *s.path;
  struct Case {
    PathUnits units;
    float position;
    Vec3 expected;
  };
  const float len = s.path->pathLength();
  EXPECT_GT(len, 29.0f);
  EXPECT_LT(len, 33.0f);
  const Case cases[] = {
      {PathUnits::PathUnits, 0.0f, {0, 2, 0}},  {PathUnits::PathUnits, 1.0f, {10, 2, 0}},
      {PathUnits::PathUnits, 2.0f, {10, 2, 10}}, {PathUnits::PathUnits, 9.0f, {0, 2, 10}},  // clamped
      {PathUnits::Normalized, 1.0f, {0, 2, 10}},
      // Half the length is the middle of the symmetric corner segment, where the curve bulges out.
      {PathUnits::Distance, len * 0.5f, s.path->evaluatePosition(1.5f)},
  };
  EXPECT_GT(s.path->evaluatePosition(1.5f).x, 10.5f);
  for (const auto& c : cases) {
    s.vcam->dolly->positionUnits = c.units;
    s.vcam->dolly->pathPosition = c.position;
    s.w.step();
    expectNear(s.shown(), c.expected, c.units == PathUnits::PathUnits ? 1e-3f : 0.05f);
  }
  // Looped, the path closes and positions wrap.
  s.path->looped = true;
  s.vcam->dolly->positionUnits = PathUnits::PathUnits;
  s.vcam->dolly->pathPosition = 5.0f;
  s.w.step();
  expectNear(s.shown(), {10, 2, 0});
  // Auto-dolly rides to the point nearest the follow target.
  s.path->looped = false;
  s.vcam->dolly->autoDolly = true;
  s.vcam->follow = *s.truck;
  s.truck->setPosition({12, 2, 5});
  s.w.step();
  EXPECT_NEAR(s.vcam->dolly->pathPosition, 1.5f, 0.02f);
  expectNear(s.shown(), s.path->evaluatePosition(1.5f), 0.05f);
}

TEST(DollyPath, UnitsConvertBothWaysAndBadInputStaysOnThePath) {
  Scene s;
  DollyPath& p = *s.path;
  EXPECT_FLOAT_EQ(p.maxPosition(), 3.0f);
  for (float u : {0.0f, 0.4f, 1.0f, 1.7f, 2.5f, 3.0f}) {
    EXPECT_NEAR(p.toPathUnits(p.fromPathUnits(u, PathUnits::Distance), PathUnits::Distance), u, 1e-3f);
    EXPECT_NEAR(p.toPathUnits(p.fromPathUnits(u, PathUnits::Normalized), PathUnits::Normalized), u, 1e-3f);
  }
  EXPECT_TRUE(isFinite(p.evaluatePosition(std::nanf(""))));
  expectNear(p.evaluatePosition(-4.0f), {0, 2, 0});
  // Facing along the path: at the first corner's middle it points along +x.
  EXPECT_NEAR(glm::dot(p.evaluateTangent(0.5f), Vec3(1, 0, 0)), 1.0f, 0.05f);
  p.waypoints.clear();
  expectNear(p.evaluatePosition(1.0f), {0, 2, 0});
  EXPECT_FLOAT_EQ(p.pathLength(), 0.0f);
}

// Something between the camera and its target pulls the camera in along its line of sight, at once;
// when the way clears it eases back out, never jumping.
TEST(VirtualCamera, PullInKeepsTheCameraOnTheTargetsSideOfWhatIsInTheWay) {
  Scene s;
  s.truck->setEulerAngles({0, 0, 0});
  s.vcam->follow = Ref<Transform>(*s.truck);
  s.vcam->lookAt = Ref<Transform>(*s.truck);
  s.vcam->bindingMode = BindingMode::WorldSpace;
  s.vcam->followOffset = {0, 1.5f, -10};  // level with the line of sight's start, straight behind
  float wall = 1e9f;                      // metres from the line of sight's start to a wall behind
  CameraPullIn pull;
  pull.clearDistance = [&](Vec3, Vec3 dir, float max, Transform&) { return dir.z < -0.99f ? std::min(wall, max) : max; };
  pull.cameraRadius = 0.5f;
  pull.minimumDistance = 1.5f;
  pull.returnTime = 0.5f;
  s.vcam->pullIn = pull;
  const Vec3 eye = s.truck->position() + Vec3(0, 1.5f, 0);
  s.w.step();
  expectNear(s.shown(), eye + Vec3(0, 0, -10));
  wall = 4.0f;
  s.w.step();
  expectNear(s.shown(), eye + Vec3(0, 0, -3.5f));  // short of the wall by the camera's radius
  wall = 1.0f;  // nearer than the closest it may come: it stops there
  s.w.step();
  expectNear(s.shown(), eye + Vec3(0, 0, -1.5f));
  wall = 1e9f;
  float last = 1.5f;
  for (int i = 0; i < 25; ++i) {
    s.w.step();
    const float d = glm::distance(s.shown(), eye);
    EXPECT_GE(d, last - 1e-4f);
    EXPECT_LT(d - last, 2.0f);  // out gently
    last = d;
  }
  EXPECT_GT(last, 9.0f);
  // Without a query, the camera stands where its body puts it.
  s.vcam->pullIn.reset();
  wall = 2.0f;
  s.w.step();
  expectNear(s.shown(), eye + Vec3(0, 0, -10));
}
