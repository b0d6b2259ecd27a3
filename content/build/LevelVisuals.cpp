#include "content/build/LevelVisuals.h"

#include <utility>

namespace content {

void LevelVisuals::add(Build build) {
  if (!build) return;
  if (!built_) {
    pending_.push_back(std::move(build));
    return;
  }
  std::vector<Build> now;
  now.push_back(std::move(build));
  run(std::move(now));
}

void LevelVisuals::onEnable() {
  if (built_) return;
  built_ = true;
  run(std::exchange(pending_, {}));
}

void LevelVisuals::run(std::vector<Build> builds) {
  if (builds.empty()) return;
  track_.root = &gameObject();
  // Built as one, like the scene: what a build makes wakes when all of it is there.
  struct Building {
    engine::Engine& engine;
    explicit Building(engine::Engine& e) : engine(e) { engine.beginBuild(); }
    ~Building() { engine.endBuild(); }
  } building(gameObject().engine());
  for (Build& b : builds) b(track_);
}

}  // namespace content
