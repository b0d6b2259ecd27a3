// Cost of the camera brain's frame with many virtual cameras (one live, blending, with noise), and of
// dolly path lookups by distance and nearest point.
#include <benchmark/benchmark.h>

#include "engine/core/TestWorld.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyPath.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

namespace {

void BM_BrainFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestWorld w;
  std::vector<VirtualCamera*> cams;
  w.load([&] {
    auto& main = createObject("Main Camera");
    main.addComponent<CameraBrain>()->defaultBlend = {BlendStyle::EaseInOut, 1e9f};  // always blending
    auto& truck = createObject("Truck");
    for (int i = 0; i < n; ++i) {
      auto* v = createObject("VCam").addComponent<VirtualCamera>();
      // Every virtual camera follows and looks at the same truck, so they differ only in priority.
      v->follow = truck.transform();
      v->lookAt = truck.transform();
      v->priority = i;
      v->noise.emplace();
      cams.push_back(v);
    }
  });
  // Priorities run from 0 to n - 1, so the last camera ranks highest during this step. With n = 64
  // the first camera then goes from 0 to 65, above the leader's 63. Without this step there would
  // be no earlier live camera to blend from.
  w.step();
  cams.front()->priority = n + 1;  // a switch starts the blend that never ends
  w.step();
  for (auto _ : state) w.step();
}
BENCHMARK(BM_BrainFrame)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_DollyByDistance(benchmark::State& state) {
  TestWorld w;
  // Filled in by the load callback and owned by the world's "Track" object, so it must not be used
  // after `w` is gone.
  DollyPath* path = nullptr;
  w.load([&] {
    path = createObject("Track").addComponent<DollyPath>();
    for (int i = 0; i < 32; ++i)
      path->waypoints.push_back({{static_cast<float>(i) * 10.0f, std::sin(static_cast<float>(i)) * 3.0f, (i % 2) * 5.0f}});
  });
  float d = 0.0f;
  const float len = path->pathLength();
  for (auto _ : state) {
    // Walks along the track in small steps and wraps at its end, so d stays below the length and
    // the lookups are spread over the whole path instead of repeating one spot.
    d = std::fmod(d + 0.37f, len);
    benchmark::DoNotOptimize(path->evaluatePosition(d, PathUnits::Distance));
  }
}
BENCHMARK(BM_DollyByDistance);

void BM_DollyClosestPoint(benchmark::State& state) {
  TestWorld w;
  DollyPath* path = nullptr;
  w.load([&] {
    path = createObject("Track").addComponent<DollyPath>();
    for (int i = 0; i < 32; ++i) path->waypoints.push_back({{static_cast<float>(i) * 10.0f, 0.0f, (i % 2) * 5.0f}});
  });
  float x = 0.0f;
  for (auto _ : state) {
    // The last of the 32 waypoints is at x = 310, so the query point wraps there and stays
    // alongside the track, 2 units above it.
    x = std::fmod(x + 1.3f, 310.0f);
    benchmark::DoNotOptimize(path->findClosestPoint({x, 2.0f, 1.0f}));
  }
}
BENCHMARK(BM_DollyClosestPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
