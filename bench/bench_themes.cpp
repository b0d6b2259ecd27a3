// The theme scenes and the stunt map: each scene's load, and a race frame without rendering on the
// longest track of all four themes (both trucks driving, the whole track built).
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/tracks/ThemeTracks.h"
#include "content/tracks/TrackPath.h"
#include "race/GameManager.h"
#include "tests/content/RaceFixture.h"

using namespace engine;

namespace {

const char* const kScenes[] = {"1 to 10 levels", "11 to 20 levels", "21 to 30 levels", "31 to 40 levels", "Stunt Map"};

// The stored level 0 of each scene, loaded again and again; the first load, which also makes the
// theme's textures and meshes, is counted apart.
void BM_ThemeSceneLoad(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  RaceWorld rw;
  Settings::setInt("CurTheme", state.range(0) < 4 ? static_cast<int>(state.range(0)) : 0);
  Settings::setInt("CurLevel", 0);
  const auto t0 = std::chrono::steady_clock::now();
  rw.load(scene);
  state.counters["first_load_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (auto _ : state) rw.load(scene);
  state.SetLabel(scene);
}
BENCHMARK(BM_ThemeSceneLoad)->Unit(benchmark::kMillisecond)->ArgName("scene")->DenseRange(0, 4);

// The load and the first frame, where the stored level is switched on: its drawn parts, its
// navigation mesh and both trucks are made there.
void BM_ThemeSceneToFirstFrame(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  RaceWorld rw;
  Settings::setInt("CurTheme", state.range(0) < 4 ? static_cast<int>(state.range(0)) : 0);
  Settings::setInt("CurLevel", 0);
  rw.load(scene);
  rw.world.step();
  for (auto _ : state) {
    rw.load(scene);
    rw.world.step();
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_ThemeSceneToFirstFrame)->Unit(benchmark::kMillisecond)->ArgName("scene")->DenseRange(0, 4);

struct Longest {
  int theme = 0, level = 0;
  float length = 0;
};

Longest longestTrack() {
  Longest best;
  for (int theme = 0; theme < 4; ++theme) {
    const auto& tracks = content::themeTracks(theme);
    for (int level = 0; level < static_cast<int>(tracks.size()); ++level) {
      const float length = content::TrackPath(tracks[static_cast<size_t>(level)]).length();
      if (length > best.length) best = {theme, level, length};
    }
  }
  return best;
}

// Past the intro and three seconds into the race, so both trucks are moving.
void BM_RaceFrameLongestTrack(benchmark::State& state) {
  const Longest track = longestTrack();
  RaceWorld rw;
  Settings::setInt("CurTheme", track.theme);
  Settings::setInt("CurLevel", track.level);
  rw.load(kScenes[track.theme]);
  rw.world.step();
  GameManager::instance->EndCountdownFun();
  rw.world.run(3.0);
  for (auto _ : state) rw.world.step();
  state.SetLabel(content::themeTracks(track.theme)[static_cast<size_t>(track.level)].name + ", " +
                 std::to_string(static_cast<int>(track.length)) + " m");
}
BENCHMARK(BM_RaceFrameLongestTrack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
