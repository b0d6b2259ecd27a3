/*
 * Loads the processor with fill-and-sort cycles, then waits a frame before completing.
 */
#include "benchmark/tests/SortingTest.h"

#include <algorithm>

#include "engine/core/Random.h"

using namespace engine;

Routine SortingTest::Execute() {
  for (int cycle = 0; cycle < cycleCount; ++cycle) {
    // Later cycles have the same size and reuse the vector's storage.
    _randomNumbers.assign(randomNumberCap, 0);
    for (int& n : _randomNumbers) n = Random::range(0, randomNumberCap);
    std::sort(_randomNumbers.begin(), _randomNumbers.end());
  }
  co_await NextFrame();
  CompleteTest();
}
