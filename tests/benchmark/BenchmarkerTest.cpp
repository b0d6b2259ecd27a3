/*
 * Loads a Benchmarker into a TestWorld, steps it by fixed frames and reads the outcome from the
 * stored settings, the quality level, the log and the callbacks. A run takes one of several paths:
 * a forced tier, a stored tier, a measurement that ends in a score, or a time-out that stores a
 * fallback. Set-up goes through RunnerScene, whose hook changes the component before its first
 * frame. The quality level is process-wide, so each test with a RunnerScene also holds a
 * QualityReset. The last test checks the score arithmetic with no world at all.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "BenchmarkKit.h"
#include "benchmark/Benchmark.h"
#include "benchmark/Benchmarker.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

using namespace engine;
using benchkit::StepTest;

namespace {
// Holds one runner and what it reported. The callbacks capture this object's address, so it must
// stay in place for as long as the runner can still report.
struct RunnerScene {
  Benchmarker* runner = nullptr;
  int doneEvents = 0;
  std::vector<float> ratios;
  std::vector<int> selected;
  void build(const std::function<void(Benchmarker&)>& setUp) {
    GameObject& o = createObject("Benchmarker");
    runner = o.addComponent<Benchmarker>();
    runner->GraphicTiers = benchkit::threeTiers();
    runner->BenchmarkingDoneActions.addListener([this] { ++doneEvents; });
    runner->OnEachTestComplete = [this](float r) { ratios.push_back(r); };
    runner->OnTierSelected = [this](int t) { selected.push_back(t); };
    // The hook runs after the defaults, so a test can replace the tiers. Without a hook the runner
    // has an empty test list.
    if (setUp) setUp(*runner);
  }
};
}  // namespace

TEST(Benchmarker, ForcedTierIsAppliedAfterOneFrameAndNothingIsReadOrStored) {
  benchkit::QualityReset q;
  TestWorld w(1.0 / 60);
  // The stored tier differs from the forced one, so reading it or writing over it would show
  // below.
  Settings::setInt("BenchmarkTier", 2);
  RunnerScene s;
  w.load([&] { s.build([](Benchmarker& b) { b.SkipTierCheck = true; b.OverridingTier = 0; }); });
  w.step();  // start: waits one frame
  // Still the level QualityReset set: the forced tier waits for the second frame.
  EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
  w.step();
  EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
  EXPECT_EQ(s.doneEvents, 1);
  EXPECT_EQ(s.selected, std::vector<int>{0});
  EXPECT_EQ(Settings::getInt("BenchmarkTier", -9), 2);
  EXPECT_FALSE(Settings::hasKey("BenchmarkScore"));
  // With the check skipped there is no measurement to limit, so no time-out may be left waiting.
  EXPECT_FALSE(s.runner->timeOutArmed());
}

TEST(Benchmarker, StoredTierIsReappliedWithoutMeasuringAndAnUnknownOneFallsBack) {
  struct Case {
    int stored;
    int applied, storedAfter, scoreAfter;
  };
  // Tiers 1 and 0 are known and leave the settings alone. Tier 3 is not in the list: level 1 is
  // applied now, while tier 2 and score -1 are stored for the next start.
  for (const Case c : {Case{1, 1, 1, 777}, Case{0, 0, 0, 777}, Case{3, 1, 2, -1}}) {
    benchkit::QualityReset q;
    TestWorld w(1.0 / 60);
    Settings::setInt("BenchmarkTier", c.stored);
    Settings::setInt("BenchmarkScore", 777);
    int framesRun = 0;
    RunnerScene s;
    w.load([&] {
      s.build([&](Benchmarker& b) {
        auto t = std::make_shared<StepTest>("Never");
        // The counter would rise in the first frame of the test, so zero at the end proves that it
        // never began.
        t->framesRun = &framesRun;
        b.AddedTests = {t};
      });
    });
    w.step(3);
    EXPECT_EQ(QualitySettings::getQualityLevel(), c.applied) << c.stored;
    EXPECT_EQ(Settings::getInt("BenchmarkTier", -9), c.storedAfter) << c.stored;
    EXPECT_EQ(Settings::getInt("BenchmarkScore", -9), c.scoreAfter) << c.stored;
    EXPECT_EQ(s.doneEvents, 1) << c.stored;
    EXPECT_EQ(framesRun, 0) << c.stored;
  }
}

TEST(Benchmarker, MeasuringRunsEachTestOnceInOrderThenStoresAndAppliesTheTier) {
  benchkit::QualityReset q;
  TestWorld w(1.0 / 60);
  std::vector<std::string> ran;
  RunnerScene s;
  LogCapture log;
  w.load([&] {
    s.build([&](Benchmarker& b) {
      auto a = std::make_shared<StepTest>("A", 2);
      auto bb = std::make_shared<StepTest>("B", 1);
      auto c = std::make_shared<StepTest>("C", 3);
      // All three write to one list, which therefore records their order as well as their number.
      for (auto* t : {a.get(), bb.get(), c.get()}) t->ran = &ran;
      b.AddedTests = {a, bb, a, c};  // the repeat runs once, at its first place
      // Any real score lands in the middle tier.
      b.GraphicTiers = {benchkit::tier(1e9f, 2e9f, 0), benchkit::tier(0, 1e9f, 1), benchkit::tier(-1, 0, 2)};
    });
  });
  ASSERT_TRUE(w.runUntil([&] { return s.doneEvents > 0; }, 5.0));
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
  ASSERT_EQ(s.ratios.size(), 3u);
  // The repeated test is not part of the total: three distinct tests give thirds, where four
  // entries would give quarters.
  EXPECT_FLOAT_EQ(s.ratios[0], 1.0f / 3);
  EXPECT_FLOAT_EQ(s.ratios[1], 2.0f / 3);
  EXPECT_FLOAT_EQ(s.ratios[2], 1.0f);
  EXPECT_EQ(Settings::getInt("BenchmarkTier", -9), 1);
  EXPECT_GT(Settings::getInt("BenchmarkScore", -9), 0);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
  EXPECT_EQ(s.doneEvents, 1);
  EXPECT_EQ(log.count("Now running:Benchmarker.BenchmarkTests.A"), 1);
  EXPECT_EQ(log.count("Benchmarker.BenchmarkTests.C took "), 1);
  EXPECT_TRUE(log.contains("Selected Tier 1"));
  // A delivered score must also disarm the time-out, or the fallback could later replace the tier.
  EXPECT_FALSE(s.runner->timeOutArmed());
}

TEST(Benchmarker, ScoreIsTheWeightedTimeOfEachTestInHundredNanosecondTicks) {
  benchkit::QualityReset q;
  TestWorld w(1.0 / 60);
  RunnerScene s;
  w.load([&] {
    s.build([&](Benchmarker& b) {
      // With no frames to wait for, the test sleeps and completes within its first resume. The
      // sleep is real time, which the score measures; the world's fixed frame length has no part
      // in it.
      auto light = std::make_shared<StepTest>("Light", 0);
      light->sleepMs = 20;
      auto heavy = std::make_shared<StepTest>("Heavy", 0);
      heavy->sleepMs = 20;
      heavy->ScoreMultiplier = 100.0f;
      b.AddedTests = {light, heavy};
    });
  });
  ASSERT_TRUE(w.runUntil([&] { return s.doneEvents > 0; }, 5.0));
  // 20 ms is 200,000 ticks; the heavy one counts a hundred times.
  EXPECT_GE(Settings::getInt("BenchmarkScore", 0), 101 * 200'000);
}

TEST(Benchmarker, EmptyTestListScoresZero) {
  struct Case {
    std::vector<std::shared_ptr<GraphicsTier>> tiers;
    int expected;
  };
  // Score 0 lies in none of the three default ranges, as (0, 1000) leaves out its bound, so the
  // fallback tier 1 is taken. In the second list (0, 10) fails likewise and (-5, 5) is the first
  // to hold it, before (-1, 1). In the third the first range already holds it.
  for (const Case& c : {Case{benchkit::threeTiers(), 1},
                        Case{{benchkit::tier(0, 10, 0), benchkit::tier(-5, 5, 1), benchkit::tier(-1, 1, 2)}, 1},
                        Case{{benchkit::tier(-1, 1, 0), benchkit::tier(1, 5, 1), benchkit::tier(5, 9, 2)}, 0}}) {
    benchkit::QualityReset q;
    TestWorld w(1.0 / 60);
    RunnerScene s;
    w.load([&] { s.build([&](Benchmarker& b) { b.GraphicTiers = c.tiers; }); });
    w.step(2);
    EXPECT_EQ(Settings::getInt("BenchmarkScore", -9), 0);
    EXPECT_EQ(Settings::getInt("BenchmarkTier", -9), c.expected);
    EXPECT_EQ(s.doneEvents, 1);
  }
}

TEST(Benchmarker, TierIsTheFirstWhoseOpenRangeHoldsTheScore) {
  struct Case {
    int score;
    int tier;
  };
  // Tiers: [5000, 1e9) level 0, (1000, 5000) level 1, (0, 1000) level 2; bounds belong to no tier.
  for (const Case c : {Case{500, 2}, Case{3000, 1}, Case{7000, 0}, Case{1000, 1}, Case{5000, 1}, Case{0, 1},
                       Case{-3, 1}, Case{INT_MAX, 1}}) {
    // Tier 1 is also the answer when no range holds the score: 1000 and 5000 are bounds, 0 and -3
    // lie too low, and INT_MAX, about 2.1e9, lies above 1e9. Only 3000 reaches tier 1 through its
    // range.
    TestWorld w(1.0 / 60);
    Benchmarker* b = nullptr;
    w.load([&] {
      b = createObject("B").addComponent<Benchmarker>();
      b->GraphicTiers = benchkit::threeTiers();
      b->SkipTierCheck = true;  // keep the start routine out of the way
    });
    LogCapture log;
    // Called directly, it still stores both tier and score, so no measuring run is needed to check
    // them.
    b->CalculateTier(c.score);
    EXPECT_EQ(b->targetTier(), c.tier) << c.score;
    EXPECT_EQ(Settings::getInt("BenchmarkTier", -9), c.tier) << c.score;
    EXPECT_EQ(Settings::getInt("BenchmarkScore", -9), c.score) << c.score;
    EXPECT_TRUE(log.contains("Calculated Score " + std::to_string(c.score)));
    EXPECT_TRUE(log.contains("Graphic Tiers Count: 3"));
    EXPECT_TRUE(log.contains("Selected Tier " + std::to_string(c.tier)));
  }
  // Overlapping ranges: the first in the list wins; the bounds print in the short float form.
  TestWorld w(1.0 / 60);
  Benchmarker* b = nullptr;
  w.load([&] {
    b = createObject("B").addComponent<Benchmarker>();
    b->GraphicTiers = {benchkit::tier(0, 100, 0), benchkit::tier(50, 2e7f, 1)};
    b->SkipTierCheck = true;
  });
  LogCapture log;
  // 75 lies in both (0, 100) and (50, 2e7), so position decides; 150 lies in the second alone.
  b->CalculateTier(75);
  EXPECT_EQ(b->targetTier(), 0);
  b->CalculateTier(150);
  // The log line keeps its exact spacing, with 50 and 2e+07 in place of 50.000000 and 20000000.
  EXPECT_TRUE(log.contains("50  <  150   &&   2e+07  >  150"));
}

TEST(Benchmarker, DebugModeShowsProgressAndScoreOnItsText) {
  benchkit::QualityReset q;
  TestWorld w(1.0 / 60);
  RunnerScene s;
  Text* info = nullptr;
  w.load([&] {
    info = createObject("Info").addComponent<Text>();
    s.build([&](Benchmarker& b) {
      b.DebugMode = true;
      b.InfoText = Ref<Text>(info);
      b.AddedTests = {std::make_shared<StepTest>("Disk", 2)};
    });
  });
  w.step();
  // The test waits two frames, so after one step it is still running and its name is still shown.
  EXPECT_EQ(info->text, "Now running:Benchmarker.BenchmarkTests.Disk");
  ASSERT_TRUE(w.runUntil([&] { return s.doneEvents > 0; }, 5.0));
  // The text has no space before the number, unlike the log line with the same words.
  EXPECT_EQ(info->text, "Calculated Score" + std::to_string(Settings::getInt("BenchmarkScore", 0)));
}

TEST(Benchmarker, RunStillInsideATestAtTheTimeOutStoresTheFallbackAndAppliesOnce) {
  benchkit::QualityReset q;
  // Quarter-second frames keep the long wait cheap: 89 s are 356 steps.
  TestWorld w(0.25);
  int framesRun = 0;
  RunnerScene s;
  LogCapture log;
  w.load([&] {
    s.build([&](Benchmarker& b) {
      auto stuck = std::make_shared<StepTest>("Stuck");
      stuck->forever = true;
      stuck->framesRun = &framesRun;
      b.AddedTests = {stuck, std::make_shared<StepTest>("Later")};
    });
  });
  // The default limit falls between 89 s and 91 s, so nothing may have been decided yet.
  w.run(89.0);
  EXPECT_EQ(s.doneEvents, 0);
  EXPECT_FALSE(Settings::hasKey("BenchmarkTier"));
  w.run(2.0);
  EXPECT_EQ(s.doneEvents, 1);
  // The fallback differs between now and later: tier 2 is stored with score -1, but level 1 is
  // applied for the rest of this run.
  EXPECT_EQ(Settings::getInt("BenchmarkTier", -9), 2);
  EXPECT_EQ(Settings::getInt("BenchmarkScore", -9), -1);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
  // The test inside the run is stopped with it, and the run goes no further.
  const int stoppedAt = framesRun;
  // A further 30 s would show a routine that still runs, a second report or a late start of the
  // next test.
  w.run(30.0);
  EXPECT_EQ(framesRun, stoppedAt);
  EXPECT_EQ(s.doneEvents, 1);
  EXPECT_FALSE(log.contains("Now running:Benchmarker.BenchmarkTests.Later"));
  EXPECT_FALSE(log.contains("Calculated Score"));

  // The next start applies the tier of level 2 and measures nothing.
  RunnerScene next;
  framesRun = 0;
  // The same world is loaded again, so the stored fallback is still there for the new runner to
  // find.
  w.load([&] { next.build(nullptr); });
  w.step(2);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
  EXPECT_EQ(next.doneEvents, 1);
}

TEST(Benchmarker, RunThatDeliversJustInsideTheLimitIsNeverTimedOut) {
  benchkit::QualityReset q;
  TestWorld w(0.25);
  RunnerScene s;
  w.load([&] {
    // 356 frames of 0.25 s: the score comes in at 89 s.
    s.build([&](Benchmarker& b) { b.AddedTests = {std::make_shared<StepTest>("Slow", 355)}; });
  });
  // 88.5 s are 354 frames, two short of the score.
  w.run(88.5);
  EXPECT_EQ(s.doneEvents, 0);
  // This runs to 148.5 s, well past the limit, so a time-out left armed would have fired.
  w.run(60.0);
  EXPECT_EQ(s.doneEvents, 1);
  EXPECT_NE(Settings::getInt("BenchmarkScore", -1), -1);
  // Tier and level agree here because each tier's level equals its place in the list. After a
  // time-out they would differ, with 2 stored and 1 applied.
  EXPECT_EQ(QualitySettings::getQualityLevel(), Settings::getInt("BenchmarkTier", -9));
}

TEST(Benchmarker, TestThatEndsWithoutCompletingLeavesTheTierToTheTimeOut) {
  benchkit::QualityReset q;
  TestWorld w(0.25);
  RunnerScene s;
  LogCapture log;
  w.load([&] {
    s.build([&](Benchmarker& b) {
      auto broken = std::make_shared<StepTest>("Broken");
      // Its routine runs to the end but never calls CompleteTest, so the runner has no time to add
      // to the score and must not go on to the next test.
      broken->completes = false;
      b.AddedTests = {broken, std::make_shared<StepTest>("Next")};
      b.TimeOutSecondsLimit = 10;
    });
  });
  w.run(5.0);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Benchmarker.BenchmarkTests.Broken ended without completing"));
  EXPECT_FALSE(log.contains("Now running:Benchmarker.BenchmarkTests.Next"));
  EXPECT_EQ(s.doneEvents, 0);
  // This brings the run to 11 s, past the limit of 10 s set above, and only now is the fallback
  // stored.
  w.run(6.0);
  EXPECT_EQ(s.doneEvents, 1);
  EXPECT_EQ(Settings::getInt("BenchmarkScore", 0), -1);
}

TEST(Benchmarker, DebugCanvasOnlyWithBothSwitchesAndItOutlivesSceneLoads) {
  struct Case {
    bool debug, battery;
    int canvases;
  };
  for (const Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
    benchkit::QualityReset q;
    TestWorld w(1.0 / 60);
    // The template adds nothing to its object, since the canvas is recognised by name alone.
    Resources::registerTemplate("PerformanceTrackingCanvas", [](GameObject&) {});
    RunnerScene s;
    w.load([&] {
      s.build([&](Benchmarker& b) {
        b.SkipTierCheck = true;
        b.DebugMode = c.debug;
        b.EnableDebugBatteryTracking = c.battery;
      });
    });
    w.step(2);
    // The next scene is empty, so a canvas found afterwards must have been kept across the load.
    w.load([] {}, "Next", 91);
    w.step();
    int found = 0;
    Engine::current().forEachObject([&](GameObject& o) { found += o.name == "PerformanceTrackingCanvas"; });
    EXPECT_EQ(found, c.canvases) << c.debug << c.battery;
    // Takes the template out again, so that the next case registers it afresh.
    Resources::clear();
  }
}

TEST(Benchmarker, ScoreArithmeticSaturatesInsteadOfOverflowing) {
  constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
  constexpr auto min64 = std::numeric_limits<std::int64_t>::min();
  // A float factor is applied to 64-bit ticks, and the result is cut to a whole number: 7 x 0.5 =
  // 3.5 gives 3, and -3.5 gives -3, not -4.
  EXPECT_EQ(Benchmark::weightedTicks(10'000'000, 1.5f), 15'000'000);
  EXPECT_EQ(Benchmark::weightedTicks(7, 0.5f), 3);  // truncated toward zero
  EXPECT_EQ(Benchmark::weightedTicks(7, -0.5f), -3);
  // Half the largest value times four is twice what fits, so the result stops at the limit on the
  // side of its sign. Infinity does the same, while NaN has no side and gives 0.
  EXPECT_EQ(Benchmark::weightedTicks(max64 / 2, 4.0f), max64);
  EXPECT_EQ(Benchmark::weightedTicks(max64 / 2, -4.0f), min64);
  EXPECT_EQ(Benchmark::weightedTicks(1000, std::numeric_limits<float>::infinity()), max64);
  EXPECT_EQ(Benchmark::weightedTicks(1000, std::nanf("")), 0);
  EXPECT_EQ(Benchmark::saturatingAdd(max64 - 1, 5), max64);
  EXPECT_EQ(Benchmark::saturatingAdd(min64 + 1, -5), min64);
  EXPECT_EQ(Benchmark::saturatingAdd(40, 2), 42);
  // Settings hold the score as an int, so 3,000,000,000 is held at INT_MAX, 2,147,483,647, where a
  // plain cast would change its value.
  EXPECT_EQ(Benchmarker::scoreAsInt(3'000'000'000LL), INT_MAX);
  EXPECT_EQ(Benchmarker::scoreAsInt(-3'000'000'000LL), INT_MIN);
  EXPECT_EQ(Benchmarker::scoreAsInt(123), 123);
}
