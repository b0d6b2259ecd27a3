#include "content/build/LevelVisuals.h"

#include <utility>

namespace content {

void LevelVisuals::add(Build build) {
  if (!build) return;
  pending_.push_back(std::move(build));
  if (built_ && !running_) runPending();
}

void LevelVisuals::onEnable() {
  if (built_) return;
  built_ = true;
  runPending();
}

void LevelVisuals::runPending() {
  if (pending_.empty()) return;
  track_.root = &gameObject();
  // Built as one, like the scene: what a build makes wakes when all of it is there.
  struct Building {
    engine::Engine& engine;
    explicit Building(engine::Engine& e) : engine(e) { engine.beginBuild(); }
    ~Building() { engine.endBuild(); }
  } building(gameObject().engine());
  // What a build adds runs after it, in this same build: a level's content adds its visuals.
  running_ = true;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Build b = std::move(pending_[i]);
    b(track_);
  }
  pending_.clear();
  running_ = false;
}

}  // namespace content
