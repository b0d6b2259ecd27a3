#pragma once
// One measuring run: times each test from its start to its CompleteTest call, in 100-ns ticks of the
// monotonic clock, and sums the weighted times into the score. Stamps and the score are 64-bit
// integers that saturate, so neither precision nor range runs out however long the process lives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/BenchmarkTest.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class Benchmark : public std::enable_shared_from_this<Benchmark> {
 public:
  // -1 until the test loop starts; then the sum of the weighted test times in 100-ns ticks.
  std::int64_t Score = -1;

  // Adds each test not already there (null entries are skipped with a warning), in order.
  void AddTests(const std::vector<std::shared_ptr<BenchmarkTest>>& tests);
  const std::vector<std::shared_ptr<BenchmarkTest>>& tests() const { return tests_; }

  // Runs the tests in turn; a test that ends without completing holds the run, which then delivers
  // no score. Called with the completed share after each test when `onRatio` is set;
  // shows "Now running:<name>" on `text` when it is set. The run must be held by a shared_ptr.
  engine::Routine ExecuteTests(std::function<void(float)> onRatio, engine::Ref<engine::Text> text);
  // Adds the current test's time, times `multiplier`, and logs how long it took.
  void StopCounter(float multiplier);

  // elapsed x multiplier, truncated toward zero, within the 64-bit range (a multiplier that is not a
  // number counts as 0).
  static std::int64_t weightedTicks(std::int64_t elapsed, float multiplier);
  static std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

 private:
  std::vector<std::shared_ptr<BenchmarkTest>> tests_;
  std::int64_t testTimeCounterCache = 0;
  std::string currentName_;
  bool currentCompleted_ = false;
};
