/*
 * Plays single benchmark tests through benchkit::TestRun and checks what they make, how many
 * frames they take and what they leave behind. A case sets the test's public fields,
 * TestRun::start runs the routine up to its first wait, and finish steps the world until the
 * routine ends. Templates, textures and a case's own listeners have to be in place before start,
 * because the routine already does work inside that call. Objects are then counted by name or
 * component type in the current engine, so a TestRun must be alive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestsKit.h"
#include "benchmark/tests/BloomTest.h"
#include "benchmark/tests/GpuBlurTest.h"
#include "benchmark/tests/ProjectileTest.h"
#include "benchmark/tests/SmokeTest.h"
#include "benchmark/tests/TerrainDollyTest.h"
#include "benchmark/utils/TerrainPointContainer.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bloom.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace {
int countNamed(const std::string& name) {
  int n = 0;
  Engine::current().forEachObject([&](GameObject& o) { n += o.name == name; });
  return n;
}
Template projectile() {
  return makeTemplate("Projectile", [](GameObject& root) {
    root.addComponent<SphereCollider>()->setRadius(0.1f);
    root.addComponent<Rigidbody>()->setUseGravity(false);
  });
}
Template particles(const std::string& name) {
  // With playOnAwake off the particles run only if the benchmark test starts them, so isPlaying()
  // in the bloom case proves that it did.
  return makeTemplate(name, [](GameObject& root) { root.addComponent<ParticleSystem>()->playOnAwake = false; });
}
}  // namespace

TEST(GpuBlurTest, BlitsRampUpAndDownOverItsFramesAndHandsEveryTargetBack) {
  struct Case {
    int peak;
    long frames;
  };
  // The blits climb to the peak and fall again: a peak of 10 takes 10 + 10 = 20 frames, a peak of
  // 1 takes 2. A peak of 0 completes inside start, so completedAt equals the start frame.
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{10, 20}}) {
    benchkit::TestRun run;
    Textures::add("benchmark_texture", [] { return std::make_shared<Texture>(64, 64); });
    GpuBlurTest test;
    test.MaximumIterationCount = c.peak;
    test.BlurMaterial = std::make_shared<Material>(ShaderKind::Blur);
    const long start = run.frames();
    run.start(test);
    ASSERT_TRUE(run.finish());
    EXPECT_EQ(run.completedAt - start, c.frames) << c.peak;
    EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
    Textures::clear();
  }
}

TEST(ProjectileTest, FansOutAGrowingCloudAndRemovesItOnlyAfterCompleting) {
  benchkit::TestRun run(true);
  run.camera->transform().setPosition({0, 2, -10});
  // A level aim along z makes the forward vector (0, 0, 1). The camera stands well away from that
  // point, so a spawn at position plus forward, (0, 2, -9), would fail the check below.
  run.camera->transform().lookAt({0, 2, 0});
  ProjectileTest test;
  test.MaximumFramesToPlay = 4;
  test.PerFrameInstanceCount = 5;
  test.ProjectileTemplate = projectile();
  int aliveAtCompletion = -1;
  // Counts while the completion event is being sent, so 20 (4 frames of 5) shows that the clean-up
  // comes after it; cleaning up first would give 0.
  test.OnTestComplete.addListener([&](float) { aliveAtCompletion = countNamed("Projectile"); });
  run.start(test);
  // First frame: all at the spawn point (the camera's forward, as a point), flying along x.
  std::vector<Rigidbody*> bodies = findObjectsOfType<Rigidbody>();
  ASSERT_EQ(bodies.size(), 5u);
  for (Rigidbody* b : bodies) {
    EXPECT_NEAR(glm::distance(b->transform().position(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b->velocity(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
  }
  // Second frame: they leave at 0, 1, 2, 3, 4 degrees about z.
  run.world.step();
  // Fetched again because the earlier list was a snapshot. Indexes 5 to 9 are taken as the new
  // bodies, which relies on older objects being listed first.
  bodies = findObjectsOfType<Rigidbody>();
  ASSERT_EQ(bodies.size(), 10u);
  for (int i = 0; i < 5; ++i) {
    const float a = glm::radians(static_cast<float>(i));
    EXPECT_NEAR(glm::distance(bodies[5 + i]->velocity(), Vec3(std::cos(a), std::sin(a), 0)), 0.0f, 1e-5f) << i;
  }
  ASSERT_TRUE(run.finish());
  EXPECT_EQ(aliveAtCompletion, 20);
  EXPECT_EQ(countNamed("Projectile"), 0);
  EXPECT_EQ(run.completedAt, 4);
}

TEST(ProjectileTest, NoProjectilesStillTakesItsFrames) {
  benchkit::TestRun run(true);
  ProjectileTest test;
  test.MaximumFramesToPlay = 3;
  test.PerFrameInstanceCount = 0;
  test.ProjectileTemplate = projectile();
  const long start = run.frames();
  run.start(test);
  ASSERT_TRUE(run.finish());
  EXPECT_EQ(run.completedAt - start, 3);
  EXPECT_TRUE(findObjectsOfType<Rigidbody>().empty());
}

TEST(SmokeTest, ShowsTheSmokeForItsFramesThenRemovesIt) {
  for (int frames : {0, 3}) {
    benchkit::TestRun run;
    SmokeTest test;
    test.MaximumFrameCount = frames;
    test.SmokeTemplate = particles("Smoke");
    const long start = run.frames();
    run.start(test);
    EXPECT_EQ(countNamed("Smoke"), 1);  // with the default 0 it goes at the end of this very frame
    ASSERT_TRUE(run.finish());
    // The smoke goes at the end of a frame. With 0 frames the routine ends inside start and finish
    // makes no step, so this step lets the removal happen; completedAt was noted earlier and does
    // not move.
    run.world.step();
    EXPECT_EQ(run.completedAt - start, frames);
    EXPECT_EQ(countNamed("Smoke"), 0);
  }
}

namespace {
// A terrain whose dolly points stand at the given places, each looking along +x.
Template terrainWith(std::vector<Vec3> points) {
  return makeTemplate("Terrain", [points](GameObject& root) {
    auto* c = root.addComponent<TerrainPointContainer>();
    for (Vec3 p : points) {
      GameObject& o = createObject("Point", &root.transform());
      o.transform().setLocalPosition(p);
      o.transform().setLocalRotation(euler(0, 90, 0));
      c->Points.push_back(Ref<Transform>(o.transform()));
    }
  });
}
}  // namespace

TEST(TerrainDollyTest, CameraEasesFromPointToPointAndWrapsToTheFirst) {
  benchkit::TestRun run;
  TerrainDollyTest test;
  test.MaximumFramesToPlay = 600;
  test.TerrainTemplate = terrainWith({{0, 0, 0.5f}, {0, 0, 5}});
  Transform& cam = run.camera->transform();
  // The first point is within a unit after the first move, so the camera heads for the second at once.
  run.start(test);
  EXPECT_EQ(countNamed("Terrain"), 1);
  run.world.step(400);
  EXPECT_LT(glm::distance(cam.position(), Vec3(0, 0, 5)), 1.5f);
  EXPECT_GT(glm::dot(cam.forward(), Vec3(1, 0, 0)), 0.99f);
  bool backAtFirst = false;
  // 400 steps and at most 199 more make 599, one short of the 600 frames, so the camera is watched
  // only while the test still moves it.
  for (int i = 0; i < 199 && run.running(); ++i) {
    run.world.step();
    backAtFirst = backAtFirst || cam.position().z < 4.0f;  // after the last point comes the first
  }
  EXPECT_TRUE(backAtFirst);
  ASSERT_TRUE(run.finish());
  run.world.step();
  EXPECT_EQ(countNamed("Terrain"), 0);
  EXPECT_EQ(run.completedAt, 600);
}

TEST(TerrainDollyTest, OnePointSettlesTheCameraAndNoPointsIsAFailure) {
  {
    benchkit::TestRun run;
    TerrainDollyTest test;
    // 900 frames at 60 Hz are 15 s, enough for the easing to close the gap to a hundredth of a
    // unit.
    test.MaximumFramesToPlay = 900;
    test.TerrainTemplate = terrainWith({{8, 3, 8}});
    run.start(test);
    ASSERT_TRUE(run.finish());
    EXPECT_LT(glm::distance(run.camera->transform().position(), Vec3(8, 3, 8)), 0.01f);
  }
  benchkit::TestRun run;
  LogCapture log;
  TerrainDollyTest test;
  test.TerrainTemplate = terrainWith({});
  run.start(test);
  EXPECT_TRUE(run.finish(5));
  // -1 is the value from before the start: the routine ended, but no completion was sent.
  EXPECT_EQ(run.completedAt, -1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "TerrainDollyTest"));
}

TEST(BloomTest, BloomAndParticlesLastItsFramesAndNothingIsLeftAfter) {
  benchkit::TestRun run;
  BloomTest test;
  test.MaximumCapturedFrameCount = 5;
  test.ParticleSystemTemplate = particles("Sparks");
  test.BloomMaterial = std::make_shared<Material>(ShaderKind::Bloom);
  run.start(test);
  // Fetched after start because the test adds the component itself. The pointer is dead once the
  // test has finished and taken it off.
  Bloom* bloom = run.camera->gameObject().getComponent<Bloom>();
  ASSERT_NE(bloom, nullptr);
  EXPECT_EQ(bloom->material, test.BloomMaterial);
  ParticleSystem* sparks = findObjectOfType<ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_TRUE(sparks->isPlaying());
  ASSERT_TRUE(run.finish());
  run.world.step();
  EXPECT_EQ(run.camera->gameObject().getComponent<Bloom>(), nullptr);
  EXPECT_EQ(countNamed("Sparks"), 0);
}

TEST(SceneTests, WithoutAMainCameraTheyEndWithoutCompleting) {
  benchkit::TestRun run(true);
  Textures::clear();
  // Destroyed at once rather than at the end of a frame, since no step runs before the first
  // start. run.camera must not be used from here on.
  engine::destroyImmediate(&run.camera->gameObject());
  ProjectileTest projectiles;
  projectiles.ProjectileTemplate = projectile();
  SmokeTest smoke;
  smoke.SmokeTemplate = particles("Smoke");
  BloomTest bloom;
  bloom.ParticleSystemTemplate = particles("Sparks");
  bloom.BloomMaterial = std::make_shared<Material>(ShaderKind::Bloom);
  GpuBlurTest blur;  // here it is the missing texture
  for (BenchmarkTest* t : std::initializer_list<BenchmarkTest*>{&projectiles, &smoke, &bloom, &blur}) {
    // Reset for each test, so that a completion of an earlier one cannot be taken for this one's.
    run.completedAt = -1;
    run.start(*t);
    EXPECT_TRUE(run.finish(3)) << t->qualifiedName();
    EXPECT_EQ(run.completedAt, -1) << t->qualifiedName();
  }
}
