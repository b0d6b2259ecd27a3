#pragma once
// Small benchmark tests and tier lists for the runner's tests.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchmark/BenchmarkTest.h"
#include "benchmark/GraphicsTier.h"
#include "engine/core/Routine.h"
#include "engine/render/QualitySettings.h"

namespace benchkit {

// Waits some frames (and, if asked, some real milliseconds), records that it ran, then completes.
struct StepTest : BenchmarkTest {
  std::string name;
  int frames = 1;
  int sleepMs = 0;
  bool completes = true;
  bool forever = false;  // never completes: a test still running at the time-out
  int* framesRun = nullptr;
  std::vector<std::string>* ran = nullptr;

  explicit StepTest(std::string n, int f = 1) : name(std::move(n)), frames(f) {}
  engine::Routine Execute() override {
    if (ran) ran->push_back(name);
    for (int i = 0; forever || i < frames; ++i) {
      if (framesRun) ++*framesRun;
      co_await engine::NextFrame();
    }
    if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    if (completes) CompleteTest();
  }
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests." + name; }
};

inline std::shared_ptr<GraphicsTier> tier(float lo, float hi, int level) {
  return std::make_shared<GraphicsTier>(GraphicsTier{lo, hi, level});
}

// Levels 0, 1, 2 at positions 0, 1, 2: slow devices score high.
inline std::vector<std::shared_ptr<GraphicsTier>> threeTiers() {
  return {tier(5000, 1e9f, 0), tier(1000, 5000, 1), tier(0, 1000, 2)};
}

// The quality level is process-wide: every test starts from High.
struct QualityReset {
  QualityReset() { engine::QualitySettings::setQualityLevel(2); }
  ~QualityReset() { engine::QualitySettings::setQualityLevel(2); }
};

}  // namespace benchkit
