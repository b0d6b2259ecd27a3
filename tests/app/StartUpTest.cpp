// Starting the game with no scene named: the benchmark, the loader, then the demo level on the first
// start and the garage on every later one.
#include <gtest/gtest.h>

#include "GameRun.h"

using namespace gamerun;

namespace {
// Matches are looked for again from one character past the last one, so overlapping ones count
// too.
int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
struct Device {
  bool hasTier;
  int tier, score;
};
// Reads the settings file the game left behind, so it is called only after runGame has returned.
// The fallbacks -1 and -9 lie outside the ranges tested below, so a missing key cannot pass as a
// measurement.
Device readDevice(const fs::path& dir) {
  engine::Settings::open(dir / "settings.db");
  Device d{engine::Settings::hasKey("BenchmarkTier"), engine::Settings::getInt("BenchmarkTier", -1),
           engine::Settings::getInt("BenchmarkScore", -9)};
  engine::Settings::close();
  return d;
}
}  // namespace

TEST(StartUp, FirstStartMeasuresTheDeviceThenLaterStartsReapplyItsTier) {
  fs::path dir = freshDir("startup");
  GameRun first = runGame(dir, "--no-render --fixed-frame 0.0166 --max-seconds 30");
  ASSERT_EQ(first.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(first.out.find("Scenes visited: Benchmark, 0Loading, DemoScene\n"), std::string::npos) << first.out;
  const std::string log = readFile(dir / "log.txt");
  EXPECT_EQ(countOf(log, "Now running:Benchmarker.BenchmarkTests."), 9);
  EXPECT_EQ(countOf(log, " took "), 9);
  const Device measured = readDevice(dir);
  ASSERT_TRUE(measured.hasTier);
  EXPECT_GE(measured.tier, 0);
  EXPECT_LE(measured.tier, 2);
  EXPECT_GT(measured.score, 0);

  // The same data dir is used again, so the stored tier and the log of the first start are still
  // there; the count of nine below covers both starts.
  GameRun second = runGame(dir, "--no-render --fixed-frame 0.0166 --max-seconds 12");
  ASSERT_EQ(second.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(second.out.find("Scenes visited: Benchmark, 0Loading, 1Garage"), std::string::npos) << second.out;
  EXPECT_EQ(countOf(readFile(dir / "log.txt"), "Now running:Benchmarker.BenchmarkTests."), 9);  // none more
  const Device again = readDevice(dir);
  // The score comes from timings, so an equal one shows that it was kept and not measured anew.
  EXPECT_EQ(again.score, measured.score);
  fs::remove_all(dir);
}
