/*
 * Checks how a camera turns its fields into a projection matrix, maps points between world and
 * screen, and is found through the static lookups. Most tests build a scene with one tagged
 * camera, change its fields and read the result straight back, with no frame drawn. The lookup
 * test builds its own scene with three cameras, since there tag, order of creation and enabled
 * state decide the answer.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {
struct CameraFixture {
  TestWorld world;
  Camera* cam = nullptr;
  CameraFixture() {
    world.load([&] {
      auto& o = createObject("Main Camera");
      o.tag = "MainCamera";
      cam = o.addComponent<Camera>();
    });
  }
};
}  // namespace

// Matrices are indexed column first, so p[3][2] is the depth translation and p[2][3] the term that
// puts -z into w. With a 90 degree field cot is 1, which gives scales of 0.5 and 1, and -1.02 and
// -2.02 for depth.
TEST(CameraProjection, PerspectiveMatchesHandComputedEntries) {
  CameraFixture f;
  f.cam->fieldOfView = 90.0f;
  f.cam->nearClipPlane = 1.0f;
  f.cam->farClipPlane = 101.0f;
  f.cam->setAspect(2.0f);
  const Mat4 p = f.cam->projectionMatrix();
  const float cot = 1.0f / std::tan(glm::radians(45.0f));
  EXPECT_NEAR(p[0][0], cot / 2.0f, 1e-5f);
  EXPECT_NEAR(p[1][1], cot, 1e-5f);
  EXPECT_NEAR(p[2][2], -(101.0f + 1.0f) / 100.0f, 1e-5f);
  EXPECT_NEAR(p[3][2], -2.0f * 101.0f * 1.0f / 100.0f, 1e-4f);
  EXPECT_NEAR(p[2][3], -1.0f, 1e-6f);
  EXPECT_NEAR(p[3][3], 0.0f, 1e-6f);
}

TEST(CameraProjection, OrthographicMatchesHandComputedEntries) {
  CameraFixture f;
  f.cam->orthographic = true;
  f.cam->orthographicSize = 4.0f;
  f.cam->nearClipPlane = 0.5f;
  f.cam->farClipPlane = 10.5f;
  f.cam->targetTexture = std::make_shared<RenderTexture>(300, 100);  // aspect from the target: 3
  const Mat4 p = f.cam->projectionMatrix();
  // orthographicSize is half the view's height, so 4 units at aspect 3 give a half width of 12.
  EXPECT_NEAR(p[0][0], 1.0f / (4.0f * 3.0f), 1e-6f);
  EXPECT_NEAR(p[1][1], 1.0f / 4.0f, 1e-6f);
  EXPECT_NEAR(p[2][2], -2.0f / 10.0f, 1e-6f);
  EXPECT_NEAR(p[3][2], -(10.5f + 0.5f) / 10.0f, 1e-6f);
  EXPECT_NEAR(p[3][3], 1.0f, 1e-6f);
}

TEST(CameraProjection, ExplicitMatrixIsUsedAsSetAndSurvivesANearPlaneChange) {
  CameraFixture f;
  Mat4 m(0.0f);
  m[0][0] = 1.7f, m[1][1] = 2.9f, m[2][2] = -1.01f, m[2][3] = -1.0f, m[3][2] = -0.2f, m[2][0] = 0.3f;
  f.cam->setProjectionMatrix(m);
  f.cam->nearClipPlane = 0.01f;
  f.cam->fieldOfView = 20.0f;
  EXPECT_EQ(f.cam->projectionMatrix(), m);
  // With no matrix set from here on, a true answer from the last check could only mean that the
  // NaN matrix was accepted.
  f.cam->resetProjectionMatrix();
  EXPECT_NE(f.cam->projectionMatrix(), m);

  Mat4 bad(1.0f);
  bad[1][1] = NAN;
  f.cam->setProjectionMatrix(bad);
  EXPECT_FALSE(f.cam->hasExplicitProjection());
}

TEST(CameraProjection, BadFieldsNeverProduceNaN) {
  CameraFixture f;
  f.cam->nearClipPlane = 0.0f;
  f.cam->farClipPlane = -5.0f;
  f.cam->fieldOfView = NAN;
  const Mat4 p = f.cam->projectionMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

TEST(CameraView, PointsInFrontLandOnScreenAndBack) {
  CameraFixture f;
  f.cam->transform().setPosition({1, 2, -10});
  f.cam->transform().setEulerAngles({0, 90, 0});  // looking down +x
  const Vec3 ahead{11, 2, -10};
  const Vec3 s = f.cam->worldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, Screen::width() * 0.5f, 1e-2f);
  EXPECT_NEAR(s.y, Screen::height() * 0.5f, 1e-2f);
  // z is the distance along the view direction in world units, here from x 1 to x 11.
  EXPECT_NEAR(s.z, 10.0f, 1e-4f);
  // Left-handed: +z lies to the left when looking down +x.
  EXPECT_LT(f.cam->worldToScreenPoint({11, 2, -5}).x, s.x);
  const Vec3 back = f.cam->screenToWorldPoint({200, 500, 7});
  const Vec3 again = f.cam->worldToScreenPoint(back);
  EXPECT_NEAR(again.x, 200, 1e-2f);
  EXPECT_NEAR(again.y, 500, 1e-2f);
  EXPECT_NEAR(again.z, 7, 1e-3f);
}

TEST(CameraLookup, MainIsTheFirstEnabledTaggedCamera) {
  TestWorld world;
  Camera *other = nullptr, *first = nullptr, *second = nullptr;
  world.load([&] {
    other = createObject("Other").addComponent<Camera>();
    auto& a = createObject("A");
    a.tag = "MainCamera";
    first = a.addComponent<Camera>();
    auto& b = createObject("B");
    b.tag = "MainCamera";
    second = b.addComponent<Camera>();
  });
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  EXPECT_EQ(Camera::all().size(), 2u);
  second->gameObject().setActive(false);
  // The untagged camera is still enabled, yet it is not used as a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::all(), std::vector<Camera*>{other});
}
