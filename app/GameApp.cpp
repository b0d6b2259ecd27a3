#include "GameApp.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace app {
namespace {

// Remembers each scene that became active, for the summary at exit.
class SceneTrail : public engine::Module {
 public:
  void sceneLoaded() override {
    const auto& s = engine::Engine::current().activeScene();
    engine::Log::info("Now running: " + s.name);
    scenes.push_back(s.name);
  }
  std::vector<std::string> scenes;
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void printSummary(const SceneTrail& trail) {
  int won = 0, lost = 0;
  for (const auto& e : engine::Analytics::events()) {
    if (e.rfind("Th_", 0) != 0) continue;
    if (endsWith(e, "_W")) ++won;
    else if (endsWith(e, "_L")) ++lost;
  }
  std::string visited;
  for (const auto& s : trail.scenes) visited += (visited.empty() ? "" : ", ") + s;
  std::printf("Scenes visited: %s\nRaces won: %d, lost: %d\nCoins: %d\n", visited.c_str(), won, lost,
              engine::Settings::getInt("totalCoins", 0));
  std::fflush(stdout);
}

}  // namespace

int runGame(const Options& options) {
  engine::EngineConfig cfg;
  cfg.dataDir = options.dataDir;
  if (options.fixedFrame > 0)
    cfg.clock = std::make_unique<engine::FixedClock>(options.fixedFrame);
  else
    cfg.clock = std::make_unique<engine::RealClock>();
  engine::Engine engine(std::move(cfg));
  auto& trail = engine.addModule(std::make_unique<SceneTrail>());

  content::registerAll();
  engine::SceneInfo start = options.scene.empty() ? engine::SceneList::find(0) : engine::SceneList::find(options.scene);
  if (!start.valid()) {
    engine::Log::error("Unknown scene: " + options.scene);
    return 2;
  }
  engine.loadSceneNow(start);

  const bool paced = engine.clock().isReal();
  auto frameStart = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    engine.frame();
    if (options.maxSeconds > 0 && engine.realtime() >= options.maxSeconds) break;
    if (paced && engine.targetFrameRate() > 0) {
      auto budget = std::chrono::duration<double>(1.0 / engine.targetFrameRate());
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
    }
    frameStart = std::chrono::steady_clock::now();
  }
  engine.notifyQuit();
  printSummary(trail);
  return 0;
}

}  // namespace app
