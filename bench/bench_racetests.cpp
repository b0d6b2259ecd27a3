// The race manager's running costs: one clock step (texts and the stored race number), the coin text,
// and a whole level start (scene build, both trucks spawned, cameras targeted).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "tests/race/RaceKit.h"

using namespace engine;

namespace {

void BM_RaceClockStep(benchmark::State& state) {
  Log::setEcho(false);
  racetest::RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  s.gm->EndCountdownFun();
  for (auto _ : state) {
    s.gm->onPhysicsStep();
    benchmark::DoNotOptimize(s.ui->timerText->text.data());
  }
}
BENCHMARK(BM_RaceClockStep);

void BM_FormatCoins(benchmark::State& state) {
  const float values[] = {0, 999.6f, 1000, 12345, 2.5e6f, 3e9f, 1.5e12f, 42500};
  std::size_t i = 0;
  for (auto _ : state) {
    std::string t = GameManager::FormatCoins(values[i++ % 8]);
    benchmark::DoNotOptimize(t.data());
  }
}
BENCHMARK(BM_FormatCoins);

void BM_LevelStart(benchmark::State& state) {
  Log::setEcho(false);
  racetest::RaceKit kit;
  for (auto _ : state) {
    auto s = kit.loadLevel({.levels = 10});
    kit.world.step();
    benchmark::DoNotOptimize(s.gm->player.get());
  }
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
