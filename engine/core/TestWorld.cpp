/*
 * Runs an engine on a fixed-step clock with a seeded random generator, so tests see the same
 * timing and random numbers from run to run. The constructor builds the engine, load() registers
 * and builds a scene, and the stepping helpers run frames until a count, a time or a condition is
 * met.
 */
#include "engine/core/TestWorld.h"

#include <atomic>
#include <random>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
std::filesystem::path freshDir() {
  static std::atomic<int> n{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("offroad-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + "-" +
              std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestWorld::TestWorld(double frameStep, std::filesystem::path dataDir) : step_(frameStep) {
  if (dataDir.empty()) {
    dataDir_ = freshDir();
    ownsDir_ = true;
  } else {
    dataDir_ = std::move(dataDir);
  }
  Log::setEcho(std::getenv("OFFROAD_TEST_ECHO") != nullptr);
  Random::seed(12345);
  EngineConfig cfg;
  cfg.dataDir = dataDir_;
  cfg.clock = std::make_unique<FixedClock>(frameStep);
  engine_ = std::make_unique<Engine>(std::move(cfg));
}

TestWorld::~TestWorld() {
  // The engine goes before its data directory is removed. A directory given by the caller is kept.
  engine_.reset();
  if (ownsDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->frame();
}

void TestWorld::run(double seconds) {
  // Half a step of slack absorbs rounding in the summed clock: with steps of 0.1, run(0.3) aims at
  // 0.25 and takes three frames.
  double end = engine_->realtime() + seconds - step_ * 0.5;
  while (engine_->realtime() < end) engine_->frame();
}

bool TestWorld::runUntil(const std::function<bool()>& pred, double maxSeconds) {
  double end = engine_->realtime() + maxSeconds;
  while (!pred()) {
    if (engine_->realtime() >= end) return false;
    engine_->frame();
  }
  return true;
}

void TestWorld::load(std::function<void()> builder, std::string name, int buildIndex) {
  SceneList::add(buildIndex, name, std::move(builder));
  engine_->loadSceneNow(SceneList::find(buildIndex));
}

}  // namespace engine
