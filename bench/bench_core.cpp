// Frame-loop cost of idle behaviours, resuming waiting routines, and one committed settings write.
#include <benchmark/benchmark.h>

#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {
// The handler does nothing but a compiler memory barrier, so the time per behaviour is close to
// the frame loop's own cost of reaching and calling it.
class Idle : public Behaviour {
 public:
  void onFrame() override { benchmark::ClobberMemory(); }
};
class Waiter : public Behaviour {};

// Never finishes: each resume suspends again until the next frame, so the number of waiting
// routines stays at n for the whole run.
Routine waitFrames() {
  for (;;) co_await NextFrame();
}

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestWorld w;
  w.load([n] {
    for (int i = 0; i < n; ++i) createObject("b").addComponent<Idle>();
  });
  // An untimed step first, so that work done only on a first frame stays out of the average.
  w.step();
  for (auto _ : state) w.step();
  // The rate flag divides behaviour calls by elapsed seconds and the invert flag flips that into
  // seconds per call: a 1 ms step over 10 000 behaviours gives 1e-7, which is 100 ns.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestWorld w;
  Waiter* h = nullptr;
  w.load([&] { h = createObject("h").addComponent<Waiter>(); });
  for (int i = 0; i < n; ++i) h->startRoutine(waitFrames());
  w.step();
  for (auto _ : state) w.step();
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite(benchmark::State& state) {
  TestWorld w;
  int i = 0;
  for (auto _ : state) Settings::setInt("totalCoins", ++i);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
