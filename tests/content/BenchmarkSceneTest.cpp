// The real "Benchmark" scene: its nine tests, the tier it stores and applies, its loading screen and
// the hand-over to the loader.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "benchmark/Benchmarker.h"
#include "benchmark/BenchmarkEvaluator.h"
#include "benchmark/FPSCounter.h"
#include "benchmark/KeepScreenAwake.h"
#include "benchmark/tests/DiskTest.h"
#include "benchmark/tests/ProjectileTest.h"
#include "content/GameStatics.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"

using namespace engine;

namespace {
const char* const kTests[] = {"CpuBlurTest", "SortingTest",      "CompressionTest", "DiskTest",    "GpuBlurTest",
                              "SmokeTest",   "BloomTest",        "ProjectileTest",  "TerrainDollyTest"};

// Accepts each request but reports inhibited() as false throughout, so the cases check
// Screen::sleepTimeout() and KeepScreenAwake instead of this object.
struct NoScreenSaver : ScreenSaver {
  bool inhibit(std::string_view) override { return true; }
  void release() override {}
  bool inhibited() const override { return false; }
};

// Gives each case fresh game statics and a known quality level on top of a RaceWorld. The
// destructor body runs before the base is torn down, so the resets happen while the world still
// exists. Starting at level 2 makes a stored tier of 0 visible as a change.
struct BenchmarkWorld : RaceWorld {
  BenchmarkWorld() {
    content::resetGameStatics();
    Screen::setScreenSaver(std::make_unique<NoScreenSaver>());
    QualitySettings::setQualityLevel(2);
  }
  ~BenchmarkWorld() {
    content::resetGameStatics();
    Screen::setScreenSaver(nullptr);
    QualitySettings::setQualityLevel(2);
  }
  // The scene as built, with its projectile test cut to a few frames so the sanitizer build gets
  // through it quickly.
  Benchmarker& loadBenchmark() {
    load("Benchmark");
    auto* runner = findObjectOfType<Benchmarker>();
    // Edits the scene's own test objects between the load and the first step. Callers add their
    // listeners in the same gap, before the benchmark gets going.
    for (const auto& t : runner->AddedTests)
      if (auto* p = dynamic_cast<ProjectileTest*>(t.get())) p->MaximumFramesToPlay = 20;
    return *runner;
  }
  bool runUntilScene(const char* name, double seconds) {
    return world.runUntil([&] { return SceneManager::activeScene().name == name; }, seconds);
  }
};
}  // namespace

TEST(BenchmarkScene, FirstStartRunsAllNineTestsStoresTheTierAppliesItAndGoesOnToTheLoader) {
  BenchmarkWorld w;
  LogCapture log;
  Benchmarker& runner = w.loadBenchmark();
  ASSERT_EQ(runner.AddedTests.size(), 9u);
  ASSERT_EQ(runner.GraphicTiers.size(), 3u);
  // Tier index and quality level are the same number, which is what allows one stored value to be
  // compared with both the callback and the quality level below.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(runner.GraphicTiers[static_cast<std::size_t>(i)]->QualityLevel, i);
  int done = 0;
  runner.BenchmarkingDoneActions.addListener([&] { ++done; });
  int applied = -1;
  runner.OnTierSelected = [&](int tier) { applied = tier; };

  w.world.step();
  EXPECT_FLOAT_EQ(w.world.engine().maximumPhysicsDeltaTime(), 0.02f);  // one physics step a frame
  ASSERT_TRUE(w.world.runUntil([&] { return done > 0; }, 60.0));
  for (const char* name : kTests) {
    // Exactly one start line and one "took" line for each name: a test that ran twice, or began
    // but did not complete, fails here.
    EXPECT_EQ(log.count(std::string("Now running:Benchmarker.BenchmarkTests.") + name), 1) << name;
    EXPECT_EQ(log.count(std::string("Benchmarker.BenchmarkTests.") + name + " took "), 1) << name;
  }
  EXPECT_FALSE(log.contains(LogLevel::Error, "Benchmark"));
  // A missing key would read as -1, the same as an untouched `applied`, so the key's presence is
  // checked first.
  ASSERT_TRUE(Settings::hasKey("BenchmarkTier"));
  EXPECT_GT(Settings::getInt("BenchmarkScore", -1), 0);
  const int tier = Settings::getInt("BenchmarkTier", -1);
  EXPECT_EQ(applied, tier);
  EXPECT_EQ(QualitySettings::getQualityLevel(), tier);
  // Nothing the tests made is left, and no scratch file.
  EXPECT_TRUE(findObjectsOfType<Rigidbody>().empty());
  EXPECT_FALSE(std::filesystem::exists(w.world.dataDir() / "jsonTest0.txt"));

  // The loading screen waits 3 s, then the loader takes over.
  ASSERT_TRUE(w.runUntilScene("0Loading", 5.0));
  EXPECT_TRUE(log.contains("Loading Scene...................."));
  EXPECT_FLOAT_EQ(w.world.engine().maximumPhysicsDeltaTime(), 1.0f / 3.0f);
  EXPECT_TRUE(KeepScreenAwake::hasInstance());
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
}

TEST(BenchmarkScene, ProjectileTestDrawsFourPicturesASecondAndEveryFrameAgainAfter) {
  BenchmarkWorld w;
  auto made = RenderSystem::create(RenderMode::Headless, 320, 180);
  if (!made) GTEST_SKIP() << "no EGL device";
  RenderSystem& render = w.world.engine().addModule(std::move(made));
  Benchmarker& runner = w.loadBenchmark();
  // Disabled before the first step, so the runner does not play its own list; it can still host
  // the routine started below.
  runner.setEnabled(false);  // the scene's own projectile test, alone
  std::shared_ptr<BenchmarkTest> projectiles;
  for (const auto& t : runner.AddedTests)
    if (dynamic_cast<ProjectileTest*>(t.get())) projectiles = t;
  ASSERT_TRUE(projectiles);
  static_cast<ProjectileTest*>(projectiles.get())->MaximumFramesToPlay = 60;  // a second at 60 Hz
  w.world.step();
  const RoutineHandle test = runner.startRoutine(projectiles->Execute());
  // Read after startRoutine, which already runs the beginning of the test, so that only the 60
  // steps lie between the two readings.
  const std::uint64_t before = render.framesDrawn();
  w.world.step(60);
  EXPECT_FALSE(runner.isRoutineRunning(test));
  const std::uint64_t during = render.framesDrawn() - before;
  // Four pictures are due in the 60 frames; one more or fewer is allowed for where the interval
  // falls against the frames.
  EXPECT_GE(during, 3u);
  EXPECT_LE(during, 5u);
  EXPECT_EQ(render.minimumDrawInterval(), 0.0);
  w.world.step(5);
  // With the interval back at 0, five steps give exactly five pictures.
  EXPECT_EQ(render.framesDrawn() - before - during, 5u);
}

TEST(BenchmarkScene, FailingDiskTestLogsAnErrorAndTheBenchmarkGoesOn) {
  BenchmarkWorld w;
  const auto dir = w.world.dataDir();
  std::filesystem::create_directories(dir / "jsonTest3.txt");  // in the way of the fourth file
  LogCapture log;
  Benchmarker& runner = w.loadBenchmark();
  int done = 0;
  runner.BenchmarkingDoneActions.addListener([&] { ++done; });
  ASSERT_TRUE(w.world.runUntil([&] { return done > 0; }, 60.0));
  EXPECT_TRUE(log.contains(LogLevel::Error, "jsonTest3.txt"));
  // Counts the shared prefix, so 9 means the tests after the failing one were started too.
  EXPECT_EQ(log.count("Now running:Benchmarker.BenchmarkTests."), 9);
  EXPECT_GT(Settings::getInt("BenchmarkScore", -1), 0);
  // Files 0 to 2 come before the blocked index 3 and must be gone even though the test could not
  // complete.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::filesystem::exists(dir / DiskTest::fileName(i))) << i;
  EXPECT_TRUE(w.runUntilScene("0Loading", 5.0));
}

TEST(BenchmarkScene, LaterStartReappliesTheStoredTierWithoutMeasuring) {
  BenchmarkWorld w;
  // Stored before the load so that the scene finds a tier at its start and skips the measuring.
  Settings::setInt("BenchmarkTier", 0);
  Settings::setInt("BenchmarkScore", 1234);
  LogCapture log;
  w.loadBenchmark();
  w.world.step(2);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
  ASSERT_TRUE(w.runUntilScene("0Loading", 5.0));
  EXPECT_FALSE(log.contains("Now running:Benchmarker"));
  // An unchanged 1234 shows that no new score was stored; the fallback 0 makes a deleted key fail
  // as well.
  EXPECT_EQ(Settings::getInt("BenchmarkScore", 0), 1234);
}

TEST(BenchmarkScene, LoadingScreenShowsItsQuotesNotTheSceneName) {
  BenchmarkWorld w;
  w.loadBenchmark();
  w.world.step();
  std::vector<std::string> texts;
  Engine::current().forEachObject([&](GameObject& o) {
    if (auto* t = o.getComponent<Text>()) texts.push_back(t->text);
  });
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Benchmark"), 0);
  const Text* quote = nullptr;
  Engine::current().forEachObject([&](GameObject& o) {
    if (o.name == "QuoteText") quote = o.getComponent<Text>();
  });
  ASSERT_NE(quote, nullptr);
  EXPECT_GT(quote->text.size(), 10u);
  // While the benchmark measures, the quote gains a dot a second.
  w.world.run(2.5);
  // 2.5 s covers the dots due at 1 s and 2 s and stops before the third.
  EXPECT_EQ(quote->text.substr(quote->text.size() - 2), "..");
}

TEST(BenchmarkScene, LaterScenesOfTheStartShowNoBareSceneNameEither) {
  for (const char* scene : {"0Loading", "DemoScene", "1Garage"}) {
    SCOPED_TRACE(scene);
    BenchmarkWorld w;
    w.load(scene);
    w.world.run(2.0);
    std::string lower = scene;
    // Both sides are lowered and searched as a substring, so a scene name in other case or inside
    // a longer text is found too.
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    int texts = 0;
    Engine::current().forEachObject([&](GameObject& o) {
      const auto* t = o.getComponent<Text>();
      if (!t || !o.activeInHierarchy()) return;
      ++texts;
      std::string shown = t->text;
      std::transform(shown.begin(), shown.end(), shown.begin(), ::tolower);
      EXPECT_EQ(shown.find(lower), std::string::npos) << o.name << ": " << t->text;
    });
    // Without a single visible text the loop would have checked nothing, so that counts as a
    // failure.
    EXPECT_GT(texts, 0);
  }
}

TEST(BenchmarkScene, LevelAndGarageScenesWatchTheFrameRateAndFireTheirTiersEvent) {
  struct Case {
    const char* scene;
    int tier;
  };
  for (const Case c : {Case{"1 to 10 levels", 0}, Case{"1 to 10 levels", 2}, Case{"1Garage", 0}, Case{"1Garage", 2}}) {
    SCOPED_TRACE(std::string(c.scene) + " tier " + std::to_string(c.tier));
    BenchmarkWorld w;
    Settings::setInt("BenchmarkTier", c.tier);
    // Fog settings are static and would carry over from the case before, whose tier may differ.
    RenderSettings::reset();
    w.load(c.scene);
    w.world.step();
    EXPECT_NE(findObjectOfType<BenchmarkEvaluator>(), nullptr);
    ASSERT_NE(findObjectOfType<FPSCounter>(), nullptr);
    EXPECT_TRUE(FPSCounter::countFps);
    EXPECT_TRUE(KeepScreenAwake::hasInstance());
    if (std::string(c.scene) == "1Garage") {
      int sideLights = 0;
      Engine::current().forEachObject([&](GameObject& o) { sideLights += o.name == "SideLight"; });
      // Side lights depend on the tier: the garage must have at least one at tier 2 and none at
      // tier 0.
      EXPECT_EQ(sideLights > 0, c.tier != 0);
    } else {
      GameManager* gm = findObjectOfType<GameManager>();
      ASSERT_TRUE(gm->benchmarkEvaluator);
      EXPECT_NE(gm->benchmarkEvaluator->getComponent<BenchmarkEvaluator>(), nullptr);
      // Low-tier devices pull the fog in over the shorter draw distance.
      const float fogEnd = RenderSettings::current().fogEnd;
      // The two ranges leave a gap from 500 to 600, so a fog end such as 550 fails for either
      // tier.
      EXPECT_TRUE(c.tier == 0 ? fogEnd < 500.0f : fogEnd > 600.0f) << fogEnd;
    }
  }
}
