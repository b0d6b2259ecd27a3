/*
 * Checks the data side of particles, quality levels, skid marks, pooled render targets and screen
 * settings by reading back their state and the meshes they build, without drawing a frame. The
 * component tests create their object in a TestWorld, then step the clock or call the component
 * directly. Quality level, target pool and sleep timeout are static and outlive a test, so the
 * tests that change them put a known state back or empty the pool at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/SkidMarks.h"

using namespace engine;

namespace {
// Puts level 2 back when a test's scope ends, also when a failed ASSERT returns early. It sets 2
// whatever the level was before.
struct QualityGuard {
  ~QualityGuard() { QualitySettings::setQualityLevel(2); }
};
}  // namespace

TEST(ParticleSystemData, PlaysOnEnableStopsAndLivesOut) {
  TestWorld world(0.05);
  ParticleSystem* ps = nullptr;
  world.load([&] {
    auto& o = createObject("Smoke");
    ps = o.addComponent<ParticleSystem>();
    ps->emissionRate = 20;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    ps->startSpeed = 0;
  });
  EXPECT_TRUE(ps->isPlaying());  // play on enable
  world.step(10);                // 0.5 s
  // 20 a second for 0.5 s is 10; the slack of one allows for where in a step a particle is born.
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  // Gravity pulls them down from where they started.
  for (const auto& p : ps->particles()) EXPECT_LE(p.position.y, 0.0f);
  // Counts on the first particle being among the oldest. A fall of 0.4 s is 0.78 m, and 0.5 s have
  // passed, so the bound leaves room for stepwise integration.
  EXPECT_LT(ps->particles().front().position.y, -0.5f * 9.81f * 0.4f * 0.4f);

  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  // 25 steps are 1.25 s, longer than the 1 s lifetime, so even the last particle emitted before
  // the stop has died.
  world.step(25);
  EXPECT_FALSE(ps->isAlive());

  ps->gameObject().setActive(false);
  ps->gameObject().setActive(true);
  EXPECT_TRUE(ps->isPlaying());
  ps->playOnAwake = false;
  ps->setEnabled(false);
  ps->setEnabled(true);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemData, QualityBudgetCapsLiveParticles) {
  QualityGuard guard;
  TestWorld world;
  ParticleSystem* ps = nullptr;
  world.load([&] { ps = createObject("Sparks").addComponent<ParticleSystem>(); });
  // Far above what is emitted, so that the quality level's budget is the limit that applies. The
  // 5000 asked for must be no less than each level's budget for the equality to hold.
  ps->maxParticles = 100000;
  for (int level = 0; level < QualitySettings::levelCount(); ++level) {
    QualitySettings::setQualityLevel(level);
    ps->clear();
    ps->emit(5000);
    EXPECT_EQ(ps->particleCount(), QualitySettings::current().particleBudget) << level;
  }
  EXPECT_LT(QualitySettings::level(0).particleBudget, QualitySettings::level(2).particleBudget);
  // Billboards: four corners a particle, two triangles.
  const Mesh* m = ps->drawMesh({});
  EXPECT_EQ(m->positions.size(), 4u * ps->particleCount());
  EXPECT_EQ(m->indices.size(), 6u * ps->particleCount());
}

TEST(ParticleSystemData, ConeKeepsDirectionsWithinItsAngle) {
  TestWorld world;
  ParticleSystem* ps = nullptr;
  world.load([&] {
    auto& o = createObject("Jet");
    o.transform().setEulerAngles({-90, 0, 0});  // forward = up
    ps = o.addComponent<ParticleSystem>();
  });
  ps->coneAngle = 20;
  ps->startSpeed = 3;
  ps->emit(200);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
    EXPECT_LE(angleBetween(p.velocity, Vec3(0, 1, 0)), 20.01f);
  }
}

TEST(QualityLevels, NamesAndBadLevels) {
  QualityGuard guard;
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  QualitySettings::setQualityLevel(1);
  LogCapture log;
  // With three levels, 3 is the first index past the end. Both bad calls are logged and leave
  // level 1 in place.
  QualitySettings::setQualityLevel(3);
  QualitySettings::setQualityLevel(-1);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
  EXPECT_EQ(log.count("no quality level"), 2);
  // Each level down is cheaper on every axis.
  for (int i = 1; i < QualitySettings::levelCount(); ++i) {
    const auto &lo = QualitySettings::level(i - 1), &hi = QualitySettings::level(i);
    EXPECT_LT(lo.renderScale, hi.renderScale);
    EXPECT_LT(lo.particleBudget, hi.particleBudget);
    EXPECT_LT(static_cast<int>(lo.shadows), static_cast<int>(hi.shadows));
    EXPECT_LT(lo.drawDistance, hi.drawDistance);
    // Neighbouring levels may share these two settings, but not the ones above.
    EXPECT_LE(lo.surfaceDetail, hi.surfaceDetail);
    EXPECT_LE(lo.puffTexture, hi.puffTexture);
  }
}

TEST(SkidMarksData, StripsJoinPointsOfOneWheelAtMarkWidth) {
  TestWorld world;
  SkidMarks* marks = nullptr;
  world.load([&] { marks = createObject("Skidmarks").addComponent<SkidMarks>(); });
  marks->markWidth = 0.5f;
  int last = -1;
  // Each call returns the index to pass as last for the next point, and -1 starts a strip, so five
  // points make four segments.
  for (int i = 0; i < 5; ++i) last = marks->addSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 1.0f, last);
  EXPECT_EQ(marks->segmentCount(), 4);
  // A second wheel starts its own strip.
  int other = marks->addSkidMark({3, 0, 0}, {0, 1, 0}, 1.0f, -1);
  other = marks->addSkidMark({3, 0, 1}, {0, 1, 0}, 1.0f, other);
  EXPECT_EQ(marks->segmentCount(), 5);
  // Too close to the last point: nothing new.
  EXPECT_EQ(marks->addSkidMark({3, 0, 1.01f}, {0, 1, 0}, 1.0f, other), other);

  const Mesh* m = marks->drawMesh({});
  ASSERT_EQ(m->positions.size(), 5u * 4u);
  const Bounds b = m->bounds();
  // Half the width lies on each side of the path: 0 - 0.25 and 3 + 0.25.
  EXPECT_NEAR(b.min.x, -0.25f, 1e-5f);
  EXPECT_NEAR(b.max.x, 3.25f, 1e-5f);
  EXPECT_NEAR(b.min.y, marks->groundOffset, 1e-6f);
  // The width is applied when the mesh is built, so marks already laid widen too.
  marks->markWidth = 1.0f;
  EXPECT_NEAR(marks->drawMesh({})->bounds().min.x, -0.5f, 1e-5f);

  LogCapture log;
  EXPECT_EQ(marks->addSkidMark({NAN, 0, 0}, {0, 1, 0}, 1, last), -1);
  EXPECT_TRUE(log.contains("non-finite"));
}

TEST(SkidMarksData, OldestSegmentsAreReusedWhenFull) {
  TestWorld world;
  SkidMarks* marks = nullptr;
  world.load([&] { marks = createObject("Skidmarks").addComponent<SkidMarks>(); });
  marks->maxSegments = 8;
  int last = -1;
  for (int i = 0; i < 30; ++i) last = marks->addSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 1.0f, last);
  EXPECT_EQ(marks->segmentCount(), 7);  // eight points, the oldest one starts the strip
  // The points left are those at z 22 to 29.
  EXPECT_GE(marks->drawMesh({})->bounds().min.z, 21.9f);
}

TEST(TemporaryTargets, PooledBySizeWithoutAContext) {
  RenderTexture::clearPool();
  auto a = RenderTexture::getTemporary(64, 32);
  auto b = RenderTexture::getTemporary(64, 32);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
  RenderTexture::releaseTemporary(a);
  auto withDepth = RenderTexture::getTemporary(64, 32, true);
  EXPECT_NE(withDepth, a);  // asked for a depth buffer: not the pooled one without
  EXPECT_TRUE(withDepth->hasDepth());
  EXPECT_FALSE(a->hasDepth());
  RenderTexture::releaseTemporary(withDepth);
  // Both free targets have the right size, but the one without depth is taken. It counts as lent
  // again, so it is released once more with b and c below.
  EXPECT_EQ(RenderTexture::getTemporary(64, 32), a);  // reused
  auto c = RenderTexture::getTemporary(0, -5);
  EXPECT_EQ(c->width(), 1);
  LogCapture log;
  RenderTexture::releaseTemporary(std::make_shared<RenderTexture>(4, 4));
  EXPECT_TRUE(log.contains("not lent"));
  for (const auto& t : {a, b, c}) RenderTexture::releaseTemporary(t);
  EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
  // The four are a, b, c and withDepth.
  EXPECT_EQ(RenderTexture::temporaryPooled(), 4);
  RenderTexture::clearPool();
}

TEST(ScreenData, SizeAndSleepTimeout) {
  LogCapture log;
  const int w = Screen::width();
  Screen::setSize(0, 100);
  EXPECT_EQ(Screen::width(), w);
  EXPECT_TRUE(log.contains("ignoring size 0x100"));
  Screen::setSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
  Screen::setSleepTimeout(SleepTimeout::SystemSetting);
}
