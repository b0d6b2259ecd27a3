// Navigation costs on a 600 m track: building the mesh, and one agent update as the AI driver makes
// it every physics step.
#include <benchmark/benchmark.h>


#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "tests/engine/nav/Soup.h"

using namespace engine;

namespace {

using nav_test::trackCentre;

void measureBuild(benchmark::State& state, const nav_test::Soup& soup) {
  int polys = 0, tiles = 0;
  for (auto _ : state) {
    NavMesh mesh;
    benchmark::DoNotOptimize(mesh.build(soup.vertices, soup.indices));
    polys = mesh.polyCount();
    tiles = mesh.tileCount();
  }
  state.counters["triangles"] = static_cast<double>(soup.indices.size() / 3);
  state.counters["tiles"] = tiles;
  state.counters["polys"] = polys;
}

void BM_BuildTrackMesh(benchmark::State& state) { measureBuild(state, nav_test::track(600.0f)); }
BENCHMARK(BM_BuildTrackMesh)->Unit(benchmark::kMillisecond);

// The worst case for a level: a whole 600 m by 300 m terrain marked walkable.
void BM_BuildTerrainMesh(benchmark::State& state) { measureBuild(state, nav_test::terrain(600.0f, 300.0f)); }
BENCHMARK(BM_BuildTerrainMesh)->Unit(benchmark::kMillisecond);

struct TrackWorld {
  TestWorld world{0.02};
  nav_test::Soup soup = nav_test::track(600.0f);
  GameObject* truck = nullptr;
  NavAgent* agent = nullptr;

  TrackWorld() {
    world.engine().addModule(std::make_unique<NavSystem>(NavMeshSettings{}, [this](auto& v, auto& i) {
      v = soup.vertices;
      i = soup.indices;
    }));
    world.load([&] { truck = &createObject("Truck"); });
    agent = createObject("Navigator", &truck->transform()).addComponent<NavAgent>();
    agent->setSpeed(30.0f);
    agent->setAcceleration(100000.0f);
  }
};

// A truck at 30 m/s following the agent along the track, its waypoint 30 m ahead: the steady cost of
// a physics step (destination, on-mesh test, desired velocity) with the corridor sliding along.
void BM_AgentStep(benchmark::State& state) {
  Log::setEcho(false);
  TrackWorld w;
  float t = 5.0f;
  w.truck->transform().setPosition(trackCentre(t) + Vec3(0, 1, 0));
  float waypoint = 35.0f;
  int laps = 0, offMesh = 0;
  for (auto _ : state) {
    Vec3 pos = w.truck->transform().position();
    if (pos.z > waypoint - 10.0f) waypoint += 30.0f;
    if (waypoint > 590.0f) {  // lap done: back to the start
      waypoint = 35.0f;
      pos = trackCentre(5.0f) + Vec3(0, 1, 0);
      ++laps;
    }
    if (w.agent->isOnNavMesh())
      w.agent->setDestination(trackCentre(waypoint));
    else
      ++offMesh;
    const Vec3 v = w.agent->desiredVelocity();
    benchmark::DoNotOptimize(v);
    w.truck->transform().setPosition(pos + v * 0.02f);
  }
  state.counters["laps"] = laps;
  state.counters["offMesh"] = offMesh;
  Log::setEcho(true);
}
BENCHMARK(BM_AgentStep)->Unit(benchmark::kMicrosecond);

// The same update when every step asks for a path to a destination far along the track.
void BM_AgentReplan(benchmark::State& state) {
  Log::setEcho(false);
  TrackWorld w;
  w.truck->transform().setPosition(trackCentre(20.0f) + Vec3(0, 1, 0));
  const float distance = static_cast<float>(state.range(0));
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    w.agent->setDestination(trackCentre(20.0f + distance + (flip ? 0.0f : 5.0f)));
    benchmark::DoNotOptimize(w.agent->desiredVelocity());
  }
  Log::setEcho(true);
}
BENCHMARK(BM_AgentReplan)->Arg(30)->Arg(150)->Arg(560)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
