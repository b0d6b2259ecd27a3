#pragma once
// Fills 500 arrays of 32,000 random numbers and sorts each, all in one frame.
#include <vector>

#include "benchmark/BenchmarkTest.h"

class SortingTest : public BenchmarkTest {
 public:
  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.SortingTest"; }

 private:
  static constexpr int randomNumberCap = 32000;
  static constexpr int cycleCount = 500;
  std::vector<int> _randomNumbers;
};
