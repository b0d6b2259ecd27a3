#pragma once
// Writes small text files into the data dir, each flushed to the disk and read back, then deletes
// them, one file a frame. A file that can't be written ends the test with a logged error; whatever
// it wrote is removed when it ends, however it ends.
#include <string>

#include "benchmark/BenchmarkTest.h"

class DiskTest : public BenchmarkTest {
 public:
  DiskTest();
  std::string Text;
  int MaximumFileCreationCount = 100;

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.DiskTest"; }

  // "jsonTest{i}.txt", inside the data dir.
  static std::string fileName(int i);
};
