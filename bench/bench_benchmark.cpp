// The device benchmark's projectile test: the physics cost of one step with 10 000, 25 000 and
// 50 000 of its bodies alive, through the engine and in a stock Bullet world holding the same bodies;
// one whole frame of the benchmark scene with them, without rendering and rendered offscreen; and the
// scene's frame with nothing in it. The whole scene's wall time is bench/benchmark_scene.sh's.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "benchmark/Benchmarker.h"
#include "benchmark/tests/ProjectileTest.h"
#include "content/Content.h"
#include "content/scenes/BenchmarkAssets.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// The benchmark scene with its runner held back, and the scene's own projectile test fired until
// `bodies` projectiles are alive.
struct ProjectileCloud {
  TestWorld world{1.0 / 60};
  PhysicsWorld* physics = nullptr;
  std::shared_ptr<BenchmarkTest> test;
  bool ok = false;

  ProjectileCloud(benchmark::State& state, bool render) {
    Log::setEcho(false);
    physics = &world.engine().addModule(std::make_unique<PhysicsWorld>());
    if (render) {
      auto rs = RenderSystem::create(RenderMode::Headless, 1280, 720);
      if (!rs) {
        state.SkipWithError("no EGL device");
        return;
      }
      world.engine().addModule(std::move(rs));
    }
    content::registerAll();
    world.engine().loadSceneNow(SceneList::find("Benchmark"));
    auto* runner = findObjectOfType<Benchmarker>();
    runner->setEnabled(false);
    for (const auto& t : runner->AddedTests)
      if (dynamic_cast<ProjectileTest*>(t.get())) test = t;
    const auto bodies = static_cast<std::size_t>(state.range(0));
    // Firing goes on past the cloud's size, so frames with it still firing can be timed too.
    static_cast<ProjectileTest*>(test.get())->MaximumFramesToPlay = 1000;
    runner->startRoutine(test->Execute());
    while (physics->counts().bodies < bodies) world.step();
    ok = true;
  }
};

void BM_ProjectilePhysicsStep(benchmark::State& state) {
  ProjectileCloud cloud(state, false);
  if (!cloud.ok) return;
  for (auto _ : state) cloud.physics->physicsStep(0.02f);
  state.counters["bodies"] = static_cast<double>(cloud.physics->counts().bodies);
}
BENCHMARK(BM_ProjectilePhysicsStep)->Arg(10000)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same bodies (pose, velocity, sphere, mass) in a plain Bullet world, in one collision group
// that does not collide with itself.
void BM_StockBulletStep(benchmark::State& state) {
  ProjectileCloud cloud(state, false);
  if (!cloud.ok) return;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btSphereShape sphere(0.08f);
  for (Rigidbody* rb : cloud.physics->bodies()) {
    const Vec3 p = rb->transform().position();
    const Quat q = rb->transform().rotation();
    const float mass = rb->mass();
    btVector3 inertia;
    sphere.calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z))));
    bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), &sphere, inertia)));
    const Vec3 v = rb->velocity();
    bodies.back()->setLinearVelocity(btVector3(v.x, v.y, v.z));
    world.addRigidBody(bodies.back().get(), 2, ~2);
  }
  for (auto _ : state) world.stepSimulation(0.02f, 1, 0.02f);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  state.counters["bodies"] = static_cast<double>(bodies.size());
}
BENCHMARK(BM_StockBulletStep)->Arg(10000)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);

// A whole frame of the scene during the projectile test (firing stopped), with one physics step.
void frameWith(benchmark::State& state, bool render) {
  ProjectileCloud cloud(state, render);
  if (!cloud.ok) return;
  findObjectOfType<Benchmarker>()->stopAllRoutines();
  for (auto _ : state) {
    cloud.world.step();
    if (auto* r = RenderSystem::current()) r->finish();
  }
  state.counters["bodies"] = static_cast<double>(cloud.physics->counts().bodies);
  if (auto* r = RenderSystem::current()) {
    state.counters["draws"] = r->stats().drawCalls;
    state.counters["instances"] = r->stats().instances;
    state.counters["triangles"] = static_cast<double>(r->stats().triangles);
  }
}
void BM_ProjectileFrameNoRender(benchmark::State& state) { frameWith(state, false); }
// A frame while the test still fires its hundred a frame into the cloud, without rendering.
void BM_ProjectileFiringFrame(benchmark::State& state) {
  ProjectileCloud cloud(state, false);
  if (!cloud.ok) return;
  for (auto _ : state) cloud.world.step();
  state.counters["bodies"] = static_cast<double>(cloud.physics->counts().bodies);
}
BENCHMARK(BM_ProjectileFiringFrame)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_ProjectileFrameRendered(benchmark::State& state) { frameWith(state, true); }
BENCHMARK(BM_ProjectileFrameNoRender)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProjectileFrameRendered)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The scene's own frame with nothing spawned (the loading screen over the sky), offscreen.
void BM_BenchmarkSceneIdleFrame(benchmark::State& state) {
  Log::setEcho(false);
  TestWorld world(1.0 / 60);
  auto rs = RenderSystem::create(RenderMode::Headless, 1280, 720);
  if (!rs) {
    state.SkipWithError("no EGL device");
    return;
  }
  auto& render = world.engine().addModule(std::move(rs));
  content::registerAll();
  world.engine().loadSceneNow(SceneList::find("Benchmark"));
  findObjectOfType<Benchmarker>()->setEnabled(false);
  world.step(3);
  for (auto _ : state) {
    world.step();
    render.finish();
  }
}
BENCHMARK(BM_BenchmarkSceneIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
