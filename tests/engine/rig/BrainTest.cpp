/*
 * Steps a small world frame by frame and checks what a CameraBrain passes from its virtual cameras
 * to the rendering camera: which one is live, how it blends between two, and the lens, roll and
 * noise that arrive. Virtual camera i stands at x = 10 * i, so the rendering camera's x tells
 * which one is shown or how far a blend has come. Changes are made between steps and show after
 * the next one, so a test steps before it reads. A step is 0.02 s, so 50 make a second.
 */
#include <gtest/gtest.h>

#include "engine/core/TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

namespace {
// A rendering camera with a brain, and virtual cameras placed along x (no follow target).
struct Rig {
  TestWorld w{0.02};
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  std::vector<VirtualCamera*> vcams;

  explicit Rig(std::vector<int> priorities, BlendDefinition blend = {BlendStyle::Cut, 0.0f}) {
    w.load([&] {
      auto& cam = createObject("Main Camera");
      camera = cam.addComponent<Camera>();
      brain = cam.addComponent<CameraBrain>();
      brain->defaultBlend = blend;
      for (std::size_t i = 0; i < priorities.size(); ++i) {
        auto& o = createObject("VCam" + std::to_string(i));
        o.transform().setPosition({10.0f * static_cast<float>(i), 1.0f, 0.0f});
        auto* v = o.addComponent<VirtualCamera>();
        v->priority = priorities[i];
        vcams.push_back(v);
      }
    });
    // Lets the brain choose its first live camera; this first choice shows outright even when a
    // blend is set.
    w.step();
  }
  void set(int i, bool on) { vcams[static_cast<std::size_t>(i)]->gameObject().setActive(on); }
  VirtualCamera* live() const { return brain->activeVirtualCamera(); }
  float x() const { return camera->transform().position().x; }
};
}  // namespace

TEST(CameraBrain, LiveCameraIsTheHighestPriorityAndTheNewestOnATie) {
  Rig r({10, 10, 5});
  // All three switched on in order: the later of the two 10s wins.
  EXPECT_EQ(r.live(), r.vcams[1]);
  EXPECT_FLOAT_EQ(r.x(), 10.0f);

  struct Step {
    int cam;
    bool on;
    int expected;
  };
  const Step steps[] = {
      {1, false, 0},  // the other 10 remains
      {0, false, 2},  // only the 5 is left
      {1, true, 1},   //
      {0, true, 0},   // switched on again: newest of the tie
      {2, false, 0},  // a lower one going away changes nothing
  };
  for (const auto& s : steps) {
    r.set(s.cam, s.on);
    r.w.step();
    EXPECT_EQ(r.live(), r.vcams[static_cast<std::size_t>(s.expected)]) << "after cam " << s.cam << " " << s.on;
    EXPECT_FLOAT_EQ(r.x(), 10.0f * static_cast<float>(s.expected));
  }
  r.vcams[1]->priority = 11;  // priorities are read each frame
  r.w.step();
  EXPECT_EQ(r.live(), r.vcams[1]);
  r.vcams[1]->setEnabled(false);  // a disabled camera counts as off
  r.w.step();
  EXPECT_EQ(r.live(), r.vcams[0]);

  // With none left the camera stays where it was.
  r.set(0, false);
  // Camera 2 went off in the table and camera 1 is disabled, so nothing is left to be live; x
  // stays at camera 0's 0.
  r.w.step();
  EXPECT_EQ(r.live(), nullptr);
  EXPECT_FLOAT_EQ(r.x(), 0.0f);
  destroy(&r.vcams[1]->gameObject());
  r.w.step();
  EXPECT_EQ(r.live(), nullptr);
}

TEST(CameraBrain, BlendsOverTheSetTime) {
  struct Case {
    BlendStyle style;
    float atQuarter;
  };
  // A quarter of the way, linear gives 0.25 * 10 = 2.5. EaseInOut is expected to follow 3t^2 -
  // 2t^3: 0.1875 - 0.03125 = 0.15625, so 1.5625.
  for (const Case c : {Case{BlendStyle::Linear, 2.5f}, Case{BlendStyle::EaseInOut, 1.5625f}}) {
    Rig r({10, 20}, {c.style, 1.0f});
    r.set(1, false);
    // 1.2 s, enough for the 1 s blend to camera 0 to end, so the measured blend starts from x = 0.
    r.w.step(60);
    ASSERT_EQ(r.live(), r.vcams[0]);
    EXPECT_FLOAT_EQ(r.x(), 0.0f);

    r.set(1, true);
    r.w.step(13);  // 0.26 s (the switching frame adds its step)
    EXPECT_TRUE(r.brain->isBlending());
    EXPECT_EQ(r.live(), r.vcams[1]);
    EXPECT_NEAR(r.x(), c.atQuarter, 0.25f);
    // 53 steps in all, 1.06 s, so the blend is over.
    r.w.step(40);
    EXPECT_FALSE(r.brain->isBlending());
    EXPECT_FLOAT_EQ(r.x(), 10.0f);
  }
}

TEST(CameraBrain, BlendFollowsTimeScaleUnlessToldToIgnoreIt) {
  for (bool ignore : {false, true}) {
    Rig r({10, 20}, {BlendStyle::Linear, 1.0f});
    r.brain->ignoreTimeScale = ignore;
    r.set(1, false);
    r.w.step(60);
    // Stopped only after the blend to camera 0 has ended: at time scale 0 a blend that follows it
    // would never get there.
    r.w.engine().setTimeScale(0.0f);
    r.set(1, true);
    r.w.step(25);
    // 25 steps are 0.5 s of unscaled time: x nears 5 when the scale is ignored and stays at 0 when
    // it is followed.
    EXPECT_EQ(r.x() > 4.0f, ignore);
    EXPECT_TRUE(r.brain->isBlending() != ignore || r.x() < 10.0f);
  }
}

TEST(CameraBrain, CustomBlendsPickThePairBeforeAnyCamera) {
  const BlendDefinition fallback{BlendStyle::EaseInOut, 2.0f};
  const std::vector<CustomBlend> custom{
      {std::string(CustomBlend::kAnyCamera), "Jump", {BlendStyle::Cut, 0.0f}},
      {"Main", "Jump", {BlendStyle::Linear, 0.5f}},
      {"Coin", std::string(CustomBlend::kAnyCamera), {BlendStyle::EaseIn, 1.0f}},
  };
  // The first two entries both fit this pair. The exact one wins although the wildcard is listed
  // before it.
  EXPECT_EQ(findBlend(custom, "Main", "Jump", fallback).time, 0.5f);
  EXPECT_EQ(findBlend(custom, "Finish", "Jump", fallback).style, BlendStyle::Cut);
  EXPECT_EQ(findBlend(custom, "Coin", "Main", fallback).style, BlendStyle::EaseIn);
  // The Coin entry matches only when leaving Coin, so this direction gets the fallback.
  EXPECT_EQ(findBlend(custom, "Main", "Coin", fallback).time, 2.0f);
}

TEST(CameraBrain, LensFieldOfViewAndDutchReachTheRenderingCamera) {
  Rig r({10, 20}, {BlendStyle::Linear, 1.0f});
  r.vcams[0]->lens = {40.0f, 0.1f, 500.0f, 0.0f};
  r.vcams[1]->lens = {60.0f, 0.5f, 900.0f, 30.0f};
  r.w.step();
  EXPECT_FLOAT_EQ(r.camera->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(r.camera->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(r.camera->farClipPlane, 900.0f);
  // Dutch rolls about the view direction: forward stays, up tilts by 30 degrees.
  const Transform& t = r.camera->transform();
  EXPECT_NEAR(glm::dot(t.forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f);
  EXPECT_NEAR(angleBetween(t.up(), Vec3(0, 1, 0)), 30.0f, 1e-3f);

  r.set(1, false);
  r.w.step(25);  // half way back to the 40-degree camera
  EXPECT_NEAR(r.camera->fieldOfView, 50.0f, 0.5f);
  // Roll blends along with the field of view: halfway from 30 to 0 degrees.
  EXPECT_NEAR(angleBetween(t.up(), Vec3(0, 1, 0)), 15.0f, 0.5f);
  r.w.step(30);
  EXPECT_FLOAT_EQ(r.camera->fieldOfView, 40.0f);
}

TEST(CameraBrain, NoiseAmplitudeShakesTheCameraAndZeroKeepsItStill) {
  Rig r({10});
  r.vcams[0]->noise.emplace();
  r.vcams[0]->noise->amplitudeGain = 0.0f;
  const Vec3 base = r.vcams[0]->transform().position();
  for (int i = 0; i < 30; ++i) {
    r.w.step();
    // Compared exactly: a gain of zero must add nothing, not merely very little.
    EXPECT_EQ(r.camera->transform().position(), base);
    EXPECT_TRUE(sameRotation(r.camera->transform().rotation(), kIdentity));
  }
  r.vcams[0]->noise->amplitudeGain = 6.0f;
  float maxMove = 0.0f, maxTurn = 0.0f;
  Vec3 previous = base;
  int changes = 0;
  for (int i = 0; i < 60; ++i) {
    r.w.step();
    const Vec3 p = r.camera->transform().position();
    ASSERT_TRUE(isFinite(p));
    maxMove = std::max(maxMove, glm::length(p - base));
    maxTurn = std::max(maxTurn, angleBetween(r.camera->transform().rotation(), kIdentity));
    // Counts frames that differ from the one before, so noise that moved once and then held would
    // fail.
    changes += p != previous;
    previous = p;
  }
  EXPECT_GT(maxMove, 0.05f);
  EXPECT_LT(maxMove, 2.0f);  // a shake, not a jump
  EXPECT_GT(maxTurn, 1.0f);
  EXPECT_GT(changes, 50);
  // The virtual camera's own object is not shaken.
  EXPECT_EQ(r.vcams[0]->transform().position(), base);
}

TEST(CameraBrain, ValuesThatAreNotNumbersNeverReachTheCamera) {
  Rig r({10});
  const float nan = std::nanf("");
  r.vcams[0]->lens.fieldOfView = nan;
  r.vcams[0]->followOffset = Vec3(nan);
  r.vcams[0]->noise.emplace();
  r.vcams[0]->noise->profile.positionAmplitude = Vec3(nan);
  r.w.step(3);
  EXPECT_TRUE(isFinite(r.camera->transform().position()));
  EXPECT_TRUE(isFinite(r.camera->transform().rotation()));
  EXPECT_FLOAT_EQ(r.camera->fieldOfView, 60.0f);
  // With the amplitude good again, NaN now enters the noise through the two gains alone.
  r.vcams[0]->noise->profile.positionAmplitude = Vec3(1.0f);
  r.vcams[0]->noise->frequencyGain = nan;
  r.vcams[0]->noise->amplitudeGain = nan;
  r.w.step(3);
  EXPECT_TRUE(isFinite(r.camera->transform().position()));
}
