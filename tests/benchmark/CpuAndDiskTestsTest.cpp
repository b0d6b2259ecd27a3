/*
 * Checks the blur helper by exact pixel values, then the processor and disk tests by the frame in
 * which they complete and by what they leave behind. The helper works on small float textures
 * built here. The benchmark tests run through benchkit::TestRun, which starts a test's routine,
 * steps its world and records the completing frame in completedAt, with -1 for none. The blur test
 * also needs a texture registered under a fixed name before it starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestsKit.h"
#include "benchmark/tests/CompressionTest.h"
#include "benchmark/tests/CpuBlurTest.h"
#include "benchmark/tests/DiskTest.h"
#include "benchmark/tests/SortingTest.h"
#include "benchmark/utils/LinearBlur.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Each line of the texture is the same. Green stays at 0.5 and alpha at 0.25, so a changed green
// or an alpha made 1 by the blur can be told from the input.
std::shared_ptr<Texture> row(std::initializer_list<float> reds, int height = 1) {
  auto t = std::make_shared<Texture>(static_cast<int>(reds.size()), height, TextureFormat::RGBAFloat);
  for (int y = 0; y < height; ++y) {
    int x = 0;
    for (float r : reds) t->setPixel(x++, y, {r, 0.5f, 1.0f - r, 0.25f});
  }
  return t;
}
// Reads back only the red of one line, the channel that carries the test pattern.
std::vector<float> reds(const Texture& t, int y = 0) {
  std::vector<float> out;
  for (int x = 0; x < t.width(); ++x) out.push_back(t.getPixel(x, y).r);
  return out;
}
}  // namespace

TEST(LinearBlur, RunningBoxRepeatsEdgePixelsAndDividesByTheWholeWindow) {
  LinearBlur blur;
  // Radius 2 over 0, 0, 0, 1: the clamped windows hold columns 00012, 00123, 01233, 12333.
  auto four = row({0, 0, 0, 1});
  auto out = blur.Blur(four, 2, 1);
  ASSERT_NE(out, four);
  const auto r = reds(*out);
  // Each sum is divided by 2 x 2 + 1 = 5, also at the edges. Only column 3 is 1, and it occurs 0,
  // 1, 2 and 3 times in the four windows, hence 0/5, 1/5, 2/5 and 3/5.
  const std::vector<float> expected{0.0f, 0.2f, 0.4f, 0.6f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[i], expected[i], 1e-6f) << i;
  EXPECT_FLOAT_EQ(out->getPixel(1, 0).a, 1.0f);
  EXPECT_FLOAT_EQ(out->getPixel(1, 0).g, 0.5f);
  EXPECT_FLOAT_EQ(four->getPixel(3, 0).r, 1.0f);  // the input is never changed

  // Radius 0 keeps every colour and makes alpha 1.
  auto same = blur.Blur(four, 0, 2);
  EXPECT_EQ(reds(*same), reds(*four));
  EXPECT_FLOAT_EQ(same->getPixel(0, 0).a, 1.0f);

  // One pixel wide: the horizontal pass reproduces it, the vertical one blurs down the column.
  auto column = std::make_shared<Texture>(1, 3, TextureFormat::RGBAFloat);
  // The reds are 0, 0.3 and 1.2. With the end pixels repeated, windows of three give 0.1, 0.5 and
  // 0.9. The value above 1 needs the float format.
  for (int y = 0; y < 3; ++y) column->setPixel(0, y, {0.3f * static_cast<float>(y * y), 0, 0, 0});
  auto down = blur.Blur(column, 1, 1);
  EXPECT_NEAR(down->getPixel(0, 0).r, (0.0f + 0.0f + 0.3f) / 3, 1e-6f);
  EXPECT_NEAR(down->getPixel(0, 1).r, (0.0f + 0.3f + 1.2f) / 3, 1e-6f);
  EXPECT_NEAR(down->getPixel(0, 2).r, (0.3f + 1.2f + 1.2f) / 3, 1e-6f);

  // No iterations: the input itself. A negative radius blurs as radius 0.
  EXPECT_EQ(blur.Blur(four, 3, 0), four);
  EXPECT_EQ(reds(*blur.Blur(four, -4, 1)), reds(*four));
}

TEST(CpuTests, EachSpendsItsWorkOverTheFramesItIsTimedFor) {
  // Frames run before the one in which the test completes, counted from its start.
  struct Case {
    const char* what;
    std::function<std::shared_ptr<BenchmarkTest>()> make;
    long frames;
  };
  auto blur = [](int iterations) {
    return [iterations] {
      auto t = std::make_shared<CpuBlurTest>();
      t->MaximumBlurIterations = iterations;
      return std::static_pointer_cast<BenchmarkTest>(t);
    };
  };
  auto compress = [](int loops) {
    return [loops] {
      auto t = std::make_shared<CompressionTest>();
      t->LoopCount = loops;
      return std::static_pointer_cast<BenchmarkTest>(t);
    };
  };
  // Blur waits a frame between iterations: n of them complete n - 1 frames after the start, and 0
  // completes at once like 1. Ten compression loops take 20 frames, and none still takes 1.
  const std::vector<Case> cases{
      {"blur 1", blur(1), 0},        {"blur 0", blur(0), 0},
      {"blur 2", blur(2), 1},        {"blur 3", blur(3), 2},
      {"sorting", [] { return std::static_pointer_cast<BenchmarkTest>(std::make_shared<SortingTest>()); }, 1},
      {"compression 0", compress(0), 1}, {"compression 10", compress(10), 20},
  };
  for (const auto& c : cases) {
    benchkit::TestRun run;
    Textures::add("benchmark_texture", [] { return std::make_shared<Texture>(32, 16); });
    auto test = c.make();
    // Taken before the start, because a test may complete within run.start and must then count as
    // 0 frames.
    const long start = run.frames();
    run.start(*test);
    ASSERT_TRUE(run.finish()) << c.what;
    EXPECT_EQ(run.completedAt - start, c.frames) << c.what;
    Textures::clear();
  }
}

TEST(CpuTests, BlurWithoutItsTextureEndsWithoutCompleting) {
  benchkit::TestRun run;
  Textures::clear();
  LogCapture log;
  CpuBlurTest test;
  run.start(test);
  // The finish succeeds because the routine ended; whether the test completed is told by
  // completedAt alone.
  EXPECT_TRUE(run.finish());
  EXPECT_EQ(run.completedAt, -1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "benchmark_texture"));
}

TEST(DiskTest, WritesEachFileAFrameThenDeletesThemNewestFirst) {
  benchkit::TestRun run;
  const fs::path dir = run.world.dataDir();
  // The longer old text would leave its tail behind if the file were not emptied before writing.
  std::ofstream(dir / "jsonTest2.txt") << "left from an earlier run, and longer than the text";
  DiskTest test;
  test.MaximumFileCreationCount = 3;
  test.Text = "héllo";
  run.start(test);
  // One digit for each file in order of index, 1 where it exists: 101 means that files 0 and 2 are
  // there.
  auto present = [&] {
    std::string s;
    for (int i = 0; i < 3; ++i) s += fs::exists(dir / DiskTest::fileName(i)) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(present(), "101");  // file 0 written at once; the old file 2 still there
  run.world.step();
  run.world.step();
  EXPECT_EQ(present(), "111");
  std::ifstream in(dir / "jsonTest2.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "héllo");
  run.world.step();
  // Deletion begins with the highest index, so file 2 goes first and 0 last.
  EXPECT_EQ(present(), "110");
  ASSERT_TRUE(run.finish());
  EXPECT_EQ(present(), "000");
  EXPECT_EQ(run.completedAt, 6);  // three writes and three deletions, a frame each
}

TEST(DiskTest, NoFilesCompletesAtOnce) {
  benchkit::TestRun run;
  DiskTest test;
  test.MaximumFileCreationCount = 0;
  const long start = run.frames();
  run.start(test);
  EXPECT_EQ(run.completedAt, start);
}

TEST(DiskTest, FileThatCannotBeWrittenEndsTheTestAndRemovesWhatItWrote) {
  benchkit::TestRun run;
  const fs::path dir = run.world.dataDir();
  // A directory cannot be opened as a file to write, so this makes the third write fail after
  // files 0 and 1 have been written.
  fs::create_directories(dir / "jsonTest2.txt");  // in the way of the third file
  LogCapture log;
  DiskTest test;
  test.MaximumFileCreationCount = 5;
  run.start(test);
  ASSERT_TRUE(run.finish());
  EXPECT_GE(run.completedAt, 0);  // the run goes on
  EXPECT_TRUE(log.contains(LogLevel::Error, "jsonTest2.txt"));
  EXPECT_FALSE(fs::exists(dir / "jsonTest0.txt"));
  EXPECT_FALSE(fs::exists(dir / "jsonTest1.txt"));
  // The failure ends the writing, so the files after it are never created.
  EXPECT_FALSE(fs::exists(dir / "jsonTest3.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "jsonTest2.txt"));  // not the test's to remove
}

TEST(DiskTest, StoppedHalfWayItStillRemovesItsFiles) {
  benchkit::TestRun run;
  const fs::path dir = run.world.dataDir();
  DiskTest test;
  test.MaximumFileCreationCount = 10;
  run.start(test);
  // File 0 is written at the start and one more in each step, so files 0 to 4 exist and no
  // deletion has begun.
  run.world.step(4);
  EXPECT_TRUE(fs::exists(dir / "jsonTest3.txt"));
  // The routine will not be resumed and cannot reach its own deletions, so its files have to go
  // when it is dropped.
  run.host->stopRoutine(run.routine);
  run.world.step();  // the stopped routine is dropped after the frame's routines
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(fs::exists(dir / DiskTest::fileName(i))) << i;
}
