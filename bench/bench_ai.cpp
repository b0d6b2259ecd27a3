// The AI driver's cost: one physics step (seven rays, navigation, stuck check, feed) and one frame
// (brake-zone upkeep with 20 zones in range, and the once-a-second target scan).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "engine/vehicle/VehicleSetup.h"
#include "race/ai/AiDriverSetup.h"
#include "race/ai/NWH_AICarController.h"
#include "race/ai/TrackAiBuilder.h"

using namespace engine;

namespace {

// A flat track with a lap of waypoints, 20 brake zones round the start, a few walls in ray reach, a
// player truck stand-in, and the released opponent.
struct DriverBench {
  static constexpr int kGround = 8;
  TestWorld world{0.02};
  NWH_AICarController* driver = nullptr;

  DriverBench() {
    Log::setEcho(false);
    world.engine().addModule(std::make_unique<PhysicsWorld>());
    world.engine().addModule(std::make_unique<NavSystem>());
    world.load([&] {
      GameObject& ground = createObject("Ground");
      ground.layer = kGround;
      ground.transform().setPosition({0, -0.5f, 0});
      auto* box = ground.addComponent<BoxCollider>();
      box->setSize({300, 1, 300});
      box->walkable = true;

      ai::TrackAiLayout layout;
      for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        layout.centreLine.push_back({{std::sin(a) * 80.0f, 0, 80.0f - std::cos(a) * 80.0f}, 60, 8});
      }
      for (int i = 0; i < 20; ++i)
        layout.brakeZones.push_back({{{static_cast<float>(i % 5) * 20 - 40, 0, static_cast<float>(i / 5) * 20 - 30}, 0,
                                      {10, 4, 2}}, 50, 30});
      ai::buildTrackAi(layout);
      for (int i = 0; i < 3; ++i) {
        GameObject& wall = createObject("Wall");
        wall.transform().setPosition({6.0f - 12.0f * static_cast<float>(i % 2), 1, 8.0f + 4.0f * i});
        wall.addComponent<BoxCollider>()->setSize({1, 2, 3});
      }
      GameObject& player = createObject("Player");
      player.tag = "Player";
      player.transform().setPosition({-10, 0.5f, 0});
      player.addComponent<BoxCollider>()->setSize({2, 1, 4});

      GameObject& root = createObject("Opponent");
      TruckSpec spec;
      spec.input = VehicleInputSource::None;
      spec.engineSound = false;
      VehicleController* v = VehicleSetup::addTruck(root, spec);
      ai::AiDriverSettings settings;
      settings.groundLayers = 1u << kGround;  // as the opponent templates have it
      driver = ai::addAiDriver(root, settings);
      (void)v;
    });
    world.step(60);  // the first scans have run; every zone is listed
  }
  ~DriverBench() { Log::setEcho(true); }
};

void BM_DriverPhysicsStep(benchmark::State& state) {
  DriverBench b;
  for (auto _ : state) b.driver->onPhysicsStep();
  state.counters["brakeZones"] = static_cast<double>(b.driver->brakeZones.size());
}
BENCHMARK(BM_DriverPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_DriverFrame(benchmark::State& state) {
  DriverBench b;
  for (auto _ : state) b.driver->onFrame();
  state.counters["brakeZones"] = static_cast<double>(b.driver->brakeZones.size());
}
BENCHMARK(BM_DriverFrame)->Unit(benchmark::kMicrosecond);

// Frames more than a second of game time long, so that every one of them scans.
void BM_DriverFrameWithTargetScan(benchmark::State& state) {
  DriverBench b;
  b.world.engine().setTimeScale(60.0f);
  b.world.step();
  for (auto _ : state) b.driver->onFrame();
  state.counters["brakeZones"] = static_cast<double>(b.driver->brakeZones.size());
  b.world.engine().setTimeScale(1.0f);
}
BENCHMARK(BM_DriverFrameWithTargetScan)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
