/*
 * Runs a list of tests one after another in a coroutine and adds up their weighted times. For each
 * test, ExecuteTests stamps the clock, hooks StopCounter to the test's completion event and awaits
 * its work; StopCounter adds the time and sets the flag that ExecuteTests checks afterwards. The
 * stamp, name and flag are single fields shared by the whole run, so two tests must never overlap.
 */
#include "benchmark/Benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/Monotonic.h"
#include "engine/ui/Text.h"

using namespace engine;

void Benchmark::AddTests(const std::vector<std::shared_ptr<BenchmarkTest>>& tests) {
  for (const auto& t : tests) {
    if (!t) {
      Log::warning("Benchmark: a test of the list is missing; it is skipped");
      continue;
    }
    // Compares pointers: the same object added twice runs once, while two objects of one class
    // both run.
    if (std::find(tests_.begin(), tests_.end(), t) == tests_.end()) tests_.push_back(t);
  }
}

std::int64_t Benchmark::weightedTicks(std::int64_t elapsed, float multiplier) {
  if (std::isnan(multiplier)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
  // Truncation works toward zero: 15 ticks at 0.5 give 7, and -15 give -7. The largest 64-bit
  // value rounds up to 2^63 as a double, so the upper check needs >=; a product of exactly 2^63
  // would not fit the cast.
  const double w = std::trunc(static_cast<double>(elapsed) * static_cast<double>(multiplier));
  if (w <= lo) return std::numeric_limits<std::int64_t>::min();
  if (w >= hi) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(w);
}

std::int64_t Benchmark::saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which end
  // was passed.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

void Benchmark::StopCounter(float multiplier) {
  // The clock is read first, so scoring and logging stay out of the test's time.
  const std::int64_t elapsed = Monotonic::ticks() - testTimeCounterCache;
  Score = saturatingAdd(Score, weightedTicks(elapsed, multiplier));
  currentCompleted_ = true;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(elapsed) / Monotonic::ticksPerSecond);
  Log::info(currentName_ + " took " + seconds + " s");
}

Routine Benchmark::ExecuteTests(std::function<void(float)> onRatio, Ref<Text> text) {
  const auto self = shared_from_this();  // the run outlives its own loop
  // The listener stays on the test, and the run holds its tests. A strong pointer would close that
  // circle and keep all of them alive; with a weak one, the listener does nothing once the run is
  // gone.
  const std::weak_ptr<Benchmark> weak = self;
  float completed = 0.0f;
  Score = 0;
  // A copy, so tests added while the loop runs wait for the next run.
  const auto list = tests_;
  for (const auto& test : list) {
    testTimeCounterCache = Monotonic::ticks();
    test->OnTestComplete.addListener([weak](float m) {
      if (auto run = weak.lock()) run->StopCounter(m);
    });
    currentName_ = test->qualifiedName();
    const std::string line = "Now running:" + currentName_;
    if (text) text->text = line;
    Log::info(line);
    // Cleared before Execute, so a test that completes in its very first step is still seen as
    // completed.
    currentCompleted_ = false;
    Routine work = test->Execute();
    co_await work;
    if (!currentCompleted_) {
      // A test that could not do its work gives the run no score: the run holds here and the
      // runner's time-out picks the fall-back tier.
      Log::error(currentName_ + " ended without completing; the run delivers no score");
      co_await Until([] { return false; });
    }
    co_await EndOfFrame();
    completed += 1.0f;
    if (onRatio) onRatio(completed / static_cast<float>(list.size()));
  }
}
