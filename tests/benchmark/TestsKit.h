#pragma once
// Runs one benchmark test's routine in a small scene with a main camera and notes the frame in
// which it completes.
#include <memory>

#include "benchmark/BenchmarkTest.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace benchkit {

struct TestRun {
  engine::TestWorld world{1.0 / 60};
  engine::Behaviour* host = nullptr;
  engine::Camera* camera = nullptr;
  engine::RoutineHandle routine = 0;
  long completedAt = -1;  // frames run before the completing one; -1 before completion

  explicit TestRun(bool physics = false) {
    if (physics) world.engine().addModule(std::make_unique<engine::PhysicsWorld>());
    world.load([this] {
      engine::GameObject& cam = engine::createObject("Main Camera");
      cam.tag = "MainCamera";
      camera = cam.addComponent<engine::Camera>();
      host = engine::createObject("Host").addComponent<engine::Behaviour>();
    });
  }
  long frames() { return static_cast<long>(world.engine().frameCount()); }
  // Starts the test at once (as the run does, inside a frame's routines or here between frames).
  void start(BenchmarkTest& test) {
    test.OnTestComplete.addListener([this](float) { completedAt = frames(); });
    routine = host->startRoutine(test.Execute());
  }
  bool running() const { return host->isRoutineRunning(routine); }
  // Steps until the routine has ended; false if it is still running after `maxFrames`.
  bool finish(int maxFrames = 5000) {
    for (int i = 0; i < maxFrames && running(); ++i) world.step();
    return !running();
  }
};

}  // namespace benchkit
