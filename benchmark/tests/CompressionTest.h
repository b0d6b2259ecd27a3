#pragma once
// Compresses a text in the zlib format, one compression a frame, then decompresses each again.
#include <string>

#include "benchmark/BenchmarkTest.h"

class CompressionTest : public BenchmarkTest {
 public:
  CompressionTest();
  std::string Text;
  int LoopCount = 10;

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.CompressionTest"; }
};
