#pragma once
// A small engine for tests: a fixed clock, a fresh data dir, and helpers to build and step scenes.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class TestWorld {
 public:
  explicit TestWorld(double frameStep = 1.0 / 60.0, std::filesystem::path dataDir = {});
  ~TestWorld();

  Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  double frameStep() const { return step_; }

  void step(int frames = 1);
  // Runs frames until `seconds` more of real (clock) time have passed.
  void run(double seconds);
  // Runs frames until pred() holds or maxSeconds of clock time pass; returns pred().
  bool runUntil(const std::function<bool()>& pred, double maxSeconds);

  // Registers `builder` as a scene and builds it at once.
  void load(std::function<void()> builder, std::string name = "Test Scene", int buildIndex = 90);

 private:
  double step_;
  std::filesystem::path dataDir_;
  bool ownsDir_ = false;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine
