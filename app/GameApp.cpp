#include "GameApp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Autopilot.h"
#include "DevAids.h"
#include "WindowPause.h"
#include "DataDirLock.h"
#include "content/Content.h"
#include "content/Site.h"
#include "content/adverts/AdvertManagers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/FramePacing.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/services/AdvertOverlay.h"
#include "engine/services/Browser.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"
#include "engine/core/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

engine::RenderMode renderMode(Display d) {
  switch (d) {
    case Display::None: return engine::RenderMode::None;
    case Display::Headless: return engine::RenderMode::Headless;
    case Display::Auto: break;
  }
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w) ? engine::RenderMode::Window : engine::RenderMode::Headless;
}

// A player at a window expects a clicked store link to open; OFFROAD_OPEN_BROWSER=0 keeps it recorded only.
void openLinksInSystemBrowser() {
  const char* env = std::getenv("OFFROAD_OPEN_BROWSER");
  if (env && std::string(env) == "0") return;
  auto browser = std::make_unique<engine::LocalBrowser>();
  browser->setLaunchSystemBrowser(true);
  engine::Services::setBrowser(std::move(browser));
}

// Modules in the order their frame hooks must run: scripted input before the input it feeds, input
// before the advert cover that blocks it and the UI that reads it, physics before navigation,
// rendering last.
bool addModules(engine::Engine& engine, const Options& options) {
  if (!options.script.empty()) {
    auto script = engine::InputScript::load(options.script);
    if (!script) return false;
    engine.addModule(std::make_unique<engine::ScriptPlayer>(std::move(*script)));
  }
  auto& input = engine.addModule(std::make_unique<engine::InputSystem>());
  if (options.autopilot) engine.addModule(std::make_unique<Autopilot>());
  engine.addModule(std::make_unique<engine::AdvertOverlay>());
  engine.addModule(std::make_unique<engine::UISystem>());
  engine.addModule(std::make_unique<engine::PhysicsWorld>());
  engine.addModule(std::make_unique<engine::NavSystem>());
  // A run without rendering is a simulation: it plays no sound and never looks for a device.
  engine.addModule(std::make_unique<engine::AudioSystem>(options.display == Display::None ? engine::AudioOutput::Silent
                                                                                         : engine::AudioOutput::Auto));
  // Before the renderer, so the outlines it queues are drawn in the same frame.
  if (options.devAids || DevAids::keysInThisBuild())
    engine.addModule(std::make_unique<DevAids>(options.devAids, true));
  engine::Services::configureAds(options.ads, options.adsHost);
  engine::Services::setStorePage(content::site::kStorePage);
  auto render = engine::RenderSystem::create(renderMode(options.display));
  if (render) {
    if (render->window()) {
      input.attachWindow(render->window());
      openLinksInSystemBrowser();
    }
    engine::Log::info("Renderer: " + render->rendererName());
    engine.addModule(std::move(render));
  } else if (options.display != Display::None) {
    engine::Log::warning("No renderer could be started; running without rendering");
  }
  // Scripted swipes are given in reference pixels and scaled to the screen the UI lays out on.
  if (!engine.module<engine::RenderSystem>() || !engine.module<engine::RenderSystem>()->window())
    input.setScreenSize(engine::Screen::width(), engine::Screen::height());
  std::filesystem::path shots = options.screenshotDir.empty() ? engine.dataDir() : std::filesystem::path(options.screenshotDir);
  engine::Input::setScreenshotHandler([shots](const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    if (!engine::Screenshot::save(shots / name)) engine::Log::warning("Screenshot not written: " + name);
  });
  return true;
}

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
  // Outlives the engine and its window, so no window callback can reach it once it is gone.
  WindowPause windowPause([](bool paused) {
    if (engine::Engine::hasCurrent()) engine::Engine::current().notifyPause(paused);
  });
  engine::EngineConfig cfg;
  cfg.dataDir = options.dataDir.empty() ? engine::defaultDataDir() : std::filesystem::path(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(cfg.dataDir, ec);
  DataDirLock lock(cfg.dataDir);
  if (lock.state() == DataDirLock::State::HeldByAnother) {
    std::string who = lock.detail().empty() ? "" : " (process " + lock.detail() + ")";
    std::fprintf(stderr, "offroad: another game%s is running on the data dir %s; one data dir serves one game at a time\n",
                 who.c_str(), cfg.dataDir.c_str());
    return 1;
  }
  if (options.fixedFrame > 0) {
    cfg.clock = std::make_unique<engine::FixedClock>(options.fixedFrame);
    // A fixed clock is for repeatable runs: the random draws repeat too.
    engine::Random::seed(1);
  }
  else
    cfg.clock = std::make_unique<engine::RealClock>();
  engine::Engine engine(std::move(cfg));
  if (lock.state() == DataDirLock::State::Unavailable)
    engine::Log::warning("The data dir cannot be locked (" + lock.detail() +
                         "); a second game started on it could overwrite this one's progress");
  auto& trail = engine.addModule(std::make_unique<SceneTrail>());
  if (!addModules(engine, options)) return 2;
  if (auto* r = engine.module<engine::RenderSystem>(); r && r->window()) WindowPause::attach(r->window(), windowPause);

  content::registerAll();
  engine::SceneInfo start = options.scene.empty() ? engine::SceneList::find(0) : engine::SceneList::find(options.scene);
  if (!start.valid()) {
    engine::Log::error("Unknown scene: " + options.scene);
    return 2;
  }
  // Whatever scene the run starts in, the kept managers are there from the first frame.
  content::buildKeptManagers();
  engine.loadSceneNow(start);

  auto* render = engine.module<engine::RenderSystem>();
  auto frameStart = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    engine.frame();
    if (options.maxSeconds > 0 && engine.realtime() >= options.maxSeconds) break;
    if (render && render->shouldClose()) break;
    if (const double least = render ? engine::minimumFrameSeconds(render->pacing()) : 0.0; least > 0) {
      auto budget = std::chrono::duration<double>(least);
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
    }
    frameStart = std::chrono::steady_clock::now();
  }
  engine.notifyQuit();
  printSummary(trail);
  return 0;
}

}  // namespace app
