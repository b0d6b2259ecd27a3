// A frame of the garage "1Garage" (the showroom with its truck, the main menu over it) with and
// without offscreen rendering, and the time from its quick-race button to the race's first frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/RenderSystem.h"
#include "tests/content/RaceFixture.h"
#include "frontend/MenuManager.h"
#include "race/GameManager.h"

using namespace engine;

namespace {
// The game's modules (as in the whole-scene tests), the renderer when asked, a returning player.
struct Garage {
  RaceWorld rw;
  TestWorld& world = rw.world;
  explicit Garage(bool render) {
    if (render)
      if (auto r = RenderSystem::create(RenderMode::Headless, 1280, 720)) {
        rendererName = r->rendererName();
        world.engine().addModule(std::move(r));
      }
    Settings::setString("nickname", "Bench");
  }
  // The main menu is in and the truck has settled on the turntable.
  void open() {
    rw.load("1Garage");
    world.run(2.0);
  }
  std::string rendererName;
};

void BM_GarageFrame(benchmark::State& state) {
  Garage g(false);
  g.open();
  for (auto _ : state) g.world.step();
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

// At each quality level, which the garage's audio and settings service applies from the store.
void BM_GarageFrameOffscreen1280x720(benchmark::State& state) {
  Garage g(true);
  if (g.rendererName.empty()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  Settings::setInt("Quality", static_cast<int>(state.range(0)));
  g.open();
  for (auto _ : state) g.world.step();
  state.SetLabel(g.rendererName);
}
BENCHMARK(BM_GarageFrameOffscreen1280x720)->ArgName("quality")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The quick-race button loads the race scene at once; this is the wall time from the press to the
// end of the race scene's first frame (its level set up and its trucks spawned). The level screen's
// way adds the loading bar's climb of about 4 s of game time to the same load.
void BM_PlayToRaceFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Garage g(false);
    g.open();
    state.ResumeTiming();
    MenuManager::instance->PlayTheGame();
    while (SceneManager::activeScene().buildIndex != 1) g.world.step();
    g.world.step();
    benchmark::DoNotOptimize(GameManager::instance.get());
  }
}
BENCHMARK(BM_PlayToRaceFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
