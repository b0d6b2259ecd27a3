// Physics step cost: two trucks on a track of 200 static colliders and 50 triggers; and 50 000 small
// bodies fired from one point on a layer that does not collide with itself.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// The physics work of one truck each step: four wheel rays, spring and drive forces.
class TruckRig : public Behaviour {
 public:
  void onPhysicsStep() override {
    auto* rb = getComponent<Rigidbody>();
    if (!rb) return;
    const Vec3 up = transform().up();
    // The four wheel mounts in the truck's local space, 2 m apart across and 3 m along.
    for (Vec3 local : {Vec3(-1, 0.9f, 1.5f), Vec3(1, 0.9f, 1.5f), Vec3(-1, 0.9f, -1.5f), Vec3(1, 0.9f, -1.5f)}) {
      const Vec3 mount = transform().transformPoint(local);
      for (const RaycastHit& h : Physics::raycastAll(mount, -up, 1.0f, kAllLayers, false)) {
        // The mounts lie inside the truck's own box, which spans heights 0.6 to 1.6, so its own
        // collider has to be passed over or the wheel would push against itself.
        if (h.collider->attachedRigidbody() == rb) continue;
        // Spring minus damper, along the truck's up axis. At a hit distance of 0.8 a still mount
        // gets 45000 * 0.2 = 9000 N, and each 1 m/s of upward speed takes 4000 N off. A quarter of
        // 2000 kg, about 4905 N, balances near a distance of 0.89.
        rb->addForceAtPosition(up * (45000.0f * (1.0f - h.distance) - 4000.0f * glm::dot(rb->pointVelocity(mount), up)), mount);
        break;
      }
    }
    rb->addForce(transform().forward() * 6000.0f);
  }
};

class Counter : public Behaviour {
 public:
  int hits = 0;
  void onTriggerEnter(Collider&) override { ++hits; }
};

void BM_StepTwoTrucksOnATrack(benchmark::State& state) {
  Log::setEcho(false);
  TestWorld w(0.02);
  auto& physics = w.engine().addModule(std::make_unique<PhysicsWorld>());
  w.load([] {
    GameObject& g = createObject("Track");
    const float h = 1000.0f;
    // Two triangles sharing a diagonal make a flat 2 km square at height 0, wound so that their
    // normals point up.
    g.addComponent<MeshCollider>()->setMesh({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3});
    // 199 more: walls along both sides and ramps down the middle.
    for (int i = 0; i < 199; ++i) {
      GameObject& o = createObject("Piece");
      // Integer division puts pieces in pairs at the same z, even ones left and odd ones right,
      // out to 792 m. Each tenth piece leaves the right wall for the middle, the first being i = 9
      // at z = 32.
      const float z = static_cast<float>(i / 2) * 8.0f;
      o.transform().setPosition({i % 2 ? 12.0f : -12.0f, 1.0f, z});
      if (i % 10 == 9) o.transform().setPosition({0, 0.2f, z});
      o.addComponent<BoxCollider>()->setSize({1, 2, 6});
    }
    for (int i = 0; i < 50; ++i) {
      GameObject& t = createObject("Coin");
      // Cycles through lanes at x = -4, 0 and 4, so the trucks, which start at x = -4 and 4, have
      // coins ahead of them.
      t.transform().setPosition({(i % 3 - 1) * 4.0f, 1.0f, static_cast<float>(i) * 15.0f});
      auto* c = t.addComponent<SphereCollider>();
      c->setTrigger(true);
      t.addComponent<Counter>();
    }
    for (float x : {-4.0f, 4.0f}) {
      GameObject& truck = createObject("Truck");
      truck.transform().setPosition({x, 0.3f, 0});
      auto* rb = truck.addComponent<Rigidbody>();
      rb->setMass(2000.0f);
      rb->setCentreOfMass({0, 0.4f, 0});
      auto* box = truck.addComponent<BoxCollider>();
      box->setSize({2.2f, 1, 4.4f});
      box->setCentre({0, 1.1f, 0});
      truck.addComponent<TruckRig>();
    }
  });
  // 100 untimed steps let the trucks drop onto their springs and get moving.
  w.run(2.0);
  for (auto _ : state) w.step(1);
  const auto counts = physics.counts();
  state.counters["bodies"] = static_cast<double>(counts.bodies);
  state.counters["colliders"] = static_cast<double>(counts.colliders);
}
BENCHMARK(BM_StepTwoTrucksOnATrack)->Unit(benchmark::kMillisecond);

// Fires 100 projectiles a frame for 500 frames, fanned out as the device benchmark does, then times
// single steps with all 50 000 alive.
void BM_StepFiftyThousandProjectiles(benchmark::State& state) {
  Log::setEcho(false);
  TestWorld w(0.02);
  auto& physics = w.engine().addModule(std::make_unique<PhysicsWorld>());
  constexpr int kProjectileLayer = 8;
  // Set before anything spawns: the 100 bodies of a frame start at one point and would otherwise
  // form 4950 overlapping pairs.
  physics.ignoreLayerCollision(kProjectileLayer, kProjectileLayer, true);
  w.load([] {});
  const Vec3 spawn(0, 0, 1);
  for (int frame = 0; frame < 500; ++frame) {
    for (int i = 0; i < 100; ++i) {
      GameObject& p = createObject("Projectile");
      p.layer = kProjectileLayer;
      // The fan changes with the frame: frame 0 sends all 100 along one direction, frame 1 spreads
      // them over 0 to 99 degrees, and frame 90 uses just four directions.
      const float angle = static_cast<float>((frame * i) % 360);
      p.transform().setPositionAndRotation(spawn, euler(0, 0, angle));
      p.addComponent<SphereCollider>()->setRadius(0.1f);
      auto* rb = p.addComponent<Rigidbody>();
      rb->setVelocity(p.transform().right());
    }
    w.step(1);
  }
  for (auto _ : state) w.step(1);
  const auto counts = physics.counts();
  state.counters["bodies"] = static_cast<double>(counts.bodies);
  state.counters["touching"] = static_cast<double>(counts.touchingPairs);
}
// The fixed count keeps the library from searching for one by calling the function again, which
// would rebuild all 50 000 bodies each time.
BENCHMARK(BM_StepFiftyThousandProjectiles)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
