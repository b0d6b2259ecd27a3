#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Notes the physics clock at each step.
struct StepClock : Behaviour {
  std::vector<float>* at = nullptr;
  void onPhysicsStep() override { at->push_back(Time::time()); }
};
}  // namespace

TEST(FrameTime, LongFramesRunAtMostTheirBoundOfPhysicsStepsAndTheClocksKeepPace) {
  struct Case {
    float bound;  // 0: the engine's own
    std::size_t stepsPerFrame;
  };
  // Frames of 1 s are capped at 1/3 s of game time: 16 steps of 0.02 s, or 1 with a one-step bound.
  for (const Case c : {Case{0.0f, 16}, Case{0.02f, 1}, Case{0.1f, 5}}) {
    TestWorld w(1.0);
    if (c.bound > 0.0f) w.engine().setMaximumPhysicsDeltaTime(c.bound);
    std::vector<float> steps;
    w.load([&] { createObject("Clock").addComponent<StepClock>()->at = &steps; });
    for (int frame = 1; frame <= 3; ++frame) {
      steps.clear();
      w.step();
      ASSERT_GE(steps.size(), c.stepsPerFrame - 1) << c.bound;
      EXPECT_LE(steps.size(), c.stepsPerFrame) << c.bound;
      // The game clock runs on in full; the physics clock is never more than a step behind it.
      EXPECT_NEAR(Time::time(), frame / 3.0f, 1e-4f);
      EXPECT_LE(Time::time() - steps.back(), 0.02f + 1e-4f) << c.bound;
    }
  }
}

TEST(FrameTime, PhysicsBoundMustBeFiniteAndAtLeastOneStep) {
  TestWorld w(1.0 / 60);
  LogCapture log;
  for (float bad : {0.01f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    w.engine().setMaximumPhysicsDeltaTime(bad);
    EXPECT_FLOAT_EQ(w.engine().maximumPhysicsDeltaTime(), 1.0f / 3.0f);
  }
  EXPECT_EQ(log.count("The maximum physics time of a frame"), 4);
}
