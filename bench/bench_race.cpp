// A race frame of "1 to 10 levels" (two trucks, the whole track) with and without offscreen
// rendering, the scene's load, a whole race against its game time, and both trucks racing with the
// player under the autopilot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "benchmark/FPSCounter.h"
#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "race/GameManager.h"
#include "Autopilot.h"

using namespace engine;

namespace {
struct Race {
  TestWorld world{0.0166};
  explicit Race(bool render, bool autopilot = false) {
    auto& e = world.engine();
    e.addModule(std::make_unique<InputSystem>());
    if (autopilot) e.addModule(std::make_unique<app::Autopilot>());
    e.addModule(std::make_unique<UISystem>());
    e.addModule(std::make_unique<PhysicsWorld>());
    e.addModule(std::make_unique<NavSystem>());
    e.addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
    if (render)
      if (auto r = RenderSystem::create(RenderMode::Headless, 1280, 720)) {
        rendererName = r->rendererName();
        e.addModule(std::move(r));
      }
    content::registerAll();
  }
  void load() { world.engine().loadSceneNow(SceneList::find("1 to 10 levels")); }
  // Racing at a quality level, drawn offscreen; false (the run skipped) without a renderer. The scene's
  // audio service applies the stored "Quality" when it wakes, and the frame-rate watcher would step the
  // level up on the fixed clock's steady 60 frames a second: every watcher goes, those on objects not
  // yet active too.
  bool startRacingAt(int level, benchmark::State& state) {
    if (rendererName.empty()) {
      state.SkipWithError("no offscreen renderer");
      return false;
    }
    Settings::setInt("Quality", level);
    startRacing();
    for (FPSCounter* watcher : findObjectsOfType<FPSCounter>(true)) watcher->setEnabled(false);
    QualitySettings::setQualityLevel(level);
    return true;
  }
  // Past the intro, with both trucks driving.
  void startRacing() {
    load();
    world.step();
    GameManager::instance->EndCountdownFun();
    world.run(3.0);
  }
  std::string rendererName;
};

// Game seconds raced per wall second while both trucks drive: the player's under the autopilot, the
// opponent's under its driver, from a second after the start (the intro and the load left out).
void BM_TwoTrucksRacing(benchmark::State& state) {
  constexpr double kRaced = 20.0;
  double wallSeconds = 0;
  for (auto _ : state) {
    Race race(false, true);
    race.startRacing();
    auto t0 = std::chrono::steady_clock::now();
    race.world.run(kRaced);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(wall);
    wallSeconds += wall;
  }
  state.counters["game_s_per_wall_s"] = kRaced * static_cast<double>(state.iterations()) / wallSeconds;
}
BENCHMARK(BM_TwoTrucksRacing)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_RaceFrame(benchmark::State& state) {
  Race race(false);
  race.startRacing();
  for (auto _ : state) race.world.step();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

// At each quality level.
void BM_RaceFrameOffscreen1280x720(benchmark::State& state) {
  Race race(true);
  const int level = static_cast<int>(state.range(0));
  if (!race.startRacingAt(level, state)) return;
  // To look at what is measured: OFFROAD_SHOTS_DIR set, the frame a second on (the same moment in
  // every build) is written there as race-frame-qN.png before the timing starts.
  if (const char* dir = std::getenv("OFFROAD_SHOTS_DIR")) {
    race.world.run(1.0);
    Screenshot::save(std::filesystem::path(dir) / ("race-frame-q" + std::to_string(level) + ".png"));
  }
  for (auto _ : state) race.world.step();
  // A run whose level changed under it measured something else.
  if (QualitySettings::getQualityLevel() != level) {
    state.SkipWithError("the quality level changed during the run");
    return;
  }
  state.SetLabel(race.rendererName);
  if (auto* r = race.world.engine().module<RenderSystem>()) {
    state.counters["draws"] = r->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(r->stats().triangles);
  }
  // The particles live at the end, and those the camera's near fade leaves out or dims.
  int puffs = 0, gone = 0, fading = 0;
  const Camera* eye = Camera::main();
  for (const ParticleSystem* ps : findObjectsOfType<ParticleSystem>())
    for (const auto& p : ps->particles()) {
      ++puffs;
      const float d = eye ? glm::distance(p.position, eye->transform().position()) : 1e9f;
      gone += d <= kBillboardGone;
      fading += d > kBillboardGone && d < kBillboardWhole;
    }
  state.counters["puffs"] = puffs;
  state.counters["puffs_gone"] = gone;
  state.counters["puffs_fading"] = fading;
}
BENCHMARK(BM_RaceFrameOffscreen1280x720)->Unit(benchmark::kMillisecond)->ArgName("quality")->DenseRange(0, 2);

// The race's HUD alone: the same moment with every camera off, so a frame is the clear and the overlay,
// and with the race's canvas off too (hud:0) for what the rest costs. Counts the overlay's quads and its
// draws (one per run of quads on one texture).
void BM_RaceHudOffscreen1280x720(benchmark::State& state) {
  Race race(true);
  if (!race.startRacingAt(static_cast<int>(state.range(0)), state)) return;
  for (Camera* c : findObjectsOfType<Camera>(true)) c->setEnabled(false);
  if (state.range(1) == 0)
    for (Canvas* c : findObjectsOfType<Canvas>(true)) c->setEnabled(false);
  auto* r = race.world.engine().module<RenderSystem>();
  for (auto _ : state) {
    race.world.step();
    r->finish();
  }
  std::vector<OverlayQuad> quads;
  Overlay::collect(quads);
  int draws = 0;
  for (std::size_t i = 0; i < quads.size(); ++i) draws += i == 0 || quads[i].texture != quads[i - 1].texture;
  state.counters["quads"] = static_cast<double>(quads.size());
  state.counters["draws"] = draws;
  state.SetLabel(race.rendererName);
}
BENCHMARK(BM_RaceHudOffscreen1280x720)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"quality", "hud"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_SceneLoad(benchmark::State& state) {
  Race race(false);
  race.load();
  for (auto _ : state) race.load();
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// From the scene load through the intro and the race to the result, driven by the opponent alone
// (the player's truck follows the same line under the autopilot in the app).
void BM_WholeRaceAgainstGameTime(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Race race(false);
    Settings::setInt("CurLevel", 0);
    auto t0 = std::chrono::steady_clock::now();
    race.load();
    race.world.step();
    GameManager* gm = GameManager::instance.get();
    // The opponent's result ends the race; give its truck a head start by removing the player's.
    engine::destroy(gm->player);
    race.world.runUntil([] { return Analytics::has("Th_1_L_01_L"); }, 180.0);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += race.world.engine().realtime();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_WholeRaceAgainstGameTime)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
