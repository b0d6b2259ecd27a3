#pragma once
// One timed piece of work of the device benchmark. The run starts Execute's routine and times it up to
// the moment the test calls CompleteTest; what the test does after that (cleaning up) is not timed.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class BenchmarkTest {
 public:
  virtual ~BenchmarkTest() = default;

  // The test's work, spread over frames; calls CompleteTest exactly once.
  virtual engine::Routine Execute() = 0;
  // The name the run shows and logs, e.g. "Benchmarker.BenchmarkTests.DiskTest".
  virtual std::string qualifiedName() const = 0;

  // Raised with ScoreMultiplier when the test's timed part is over.
  engine::Event<float> OnTestComplete;
  float ScoreMultiplier = 1.0f;  // weight of this test's time in the score

  void CompleteTest() {
    if (OnTestComplete.count() > 0) OnTestComplete.invoke(ScoreMultiplier);
  }
};
