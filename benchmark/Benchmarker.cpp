/*
 * Picks a graphics tier at start, applies it as the quality level and tells the listeners. The
 * tier comes from an override, from the stored settings or from a benchmark run, whose score is
 * matched against the tiers' ranges. While a run is going, onPhysicsStep watches the clock and
 * ends it when it takes too long. Two flags keep these ends apart: timeOutArmed_ is set only while
 * a score is awaited, and timedOut_ marks that the time-out has already applied.
 */
#include "benchmark/Benchmarker.h"

#include <limits>
#include <sstream>

#include "benchmark/Benchmark.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Floats in their shortest plain form (5, 0.5, 1e+07), as the tier lines show them.
std::string floatText(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

int Benchmarker::scoreAsInt(std::int64_t score) {
  if (score > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (score < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(score);
}

void Benchmarker::onStart() { startRoutine(StartRoutine()); }

Routine Benchmarker::StartRoutine() {
  if (SkipTierCheck) {
    _targetTier = OverridingTier;
    // Waits a frame, so the callbacks do not fire from within onStart itself.
    co_await NextFrame();
    ApplyTierAndCallUserCallbacks();
  } else if (Settings::hasKey(TierCacheInfoKey)) {
    const int stored = Settings::getInt(TierCacheInfoKey, 0);
    const GraphicsTier* match = nullptr;
    for (const auto& tier : GraphicTiers)
      if (tier && tier->QualityLevel == stored) {
        match = tier.get();
        break;
      }
    if (match)
      _targetTier = match->QualityLevel;
    else
      StoreFallback();
    co_await NextFrame();
    ApplyTierAndCallUserCallbacks();
  } else {
    benchmarkMethodCache = startRoutine(RunBenchmark([this](int score) {
      timeOutArmed_ = false;  // the score is in: the time-out no longer applies
      CalculateTier(score);
    }));
    timeOutCounter = Time::time();
    // The run may already have ended inside startRoutine, with its score handled and the flag
    // cleared. Setting it to true regardless would arm a time-out for a finished run.
    timeOutArmed_ = isRoutineRunning(benchmarkMethodCache);
    co_await WaitRoutine(benchmarkMethodCache);
    // The time-out has already called the callbacks by then; going on would fire them twice.
    if (timedOut_) co_return;
    ApplyTierAndCallUserCallbacks();
  }
  if (EnableDebugBatteryTracking && DebugMode) ShowTrackPerformanceUI();
}

Routine Benchmarker::RunBenchmark(std::function<void(int)> onScore) {
  auto run = std::make_shared<Benchmark>();
  run->AddTests(AddedTests);
  // Outside debug mode the run gets an empty reference and shows no progress text.
  Routine tests = run->ExecuteTests(OnEachTestComplete, DebugMode ? InfoText : Ref<Text>());
  co_await tests;
  // Not reached when a test ends without completing, because the run then waits forever; only the
  // time-out gets out of that.
  if (onScore) onScore(scoreAsInt(run->Score));
}

void Benchmarker::CalculateTier(int score) {
  Log::info("Calculated Score " + std::to_string(score));
  if (DebugMode && InfoText) InfoText->text = "Calculated Score" + std::to_string(score);
  Log::info("Graphic Tiers Count: " + std::to_string(GraphicTiers.size()));
  // Starts from the current target, which stays in place, and is stored, when no tier's range
  // holds the score. Otherwise the first tier that holds it wins, so the order matters where
  // ranges overlap.
  int selected = _targetTier;
  for (std::size_t i = 0; i < GraphicTiers.size(); ++i) {
    const GraphicsTier* tier = GraphicTiers[i].get();
    if (!tier) continue;
    Log::info(floatText(tier->minRange) + "  <  " + std::to_string(score) + "   &&   " + floatText(tier->maxRange) +
              "  >  " + std::to_string(score));
    if (tier->holds(static_cast<float>(score))) {
      selected = static_cast<int>(i);
      break;
    }
  }
  _targetTier = selected;
  Log::info("Selected Tier " + std::to_string(selected));
  Settings::setInt(TierCacheInfoKey, _targetTier);
  Settings::setInt(ScoreCacheInfoKey, score);
  Settings::save();
}

// Writing the tier key also means that the next start takes the stored branch and runs no
// benchmark. The score of -1 marks that nothing was measured.
void Benchmarker::StoreFallback() {
  Settings::setInt(TierCacheInfoKey, FalloffSelectionTier);
  Settings::setInt(ScoreCacheInfoKey, -1);
  Settings::save();
}

void Benchmarker::ApplyTierAndCallUserCallbacks() {
  // The quality level is set first, so the callbacks already run under the new one.
  QualitySettings::setQualityLevel(_targetTier);
  if (OnTierSelected) OnTierSelected(_targetTier);
  if (OnBenchMarkingDone) OnBenchMarkingDone();
  BenchmarkingDoneActions.invoke();
}

void Benchmarker::onPhysicsStep() {
  if (!timeOutArmed_) return;
  if (Time::time() - timeOutCounter < static_cast<float>(TimeOutSecondsLimit)) return;
  timeOutArmed_ = false;
  timedOut_ = true;
  // The run, the test loop and the test inside it are nested routines of this component, and the
  // start routine that waits for them must not apply a second time: stop them all.
  stopAllRoutines();
  StoreFallback();
  ApplyTierAndCallUserCallbacks();
}

void Benchmarker::ShowTrackPerformanceUI() {
  // The canvas is optional: without the resource nothing is shown. When it exists, the copy is
  // kept across scene loads, so it outlasts the benchmark scene.
  if (!Resources::exists("PerformanceTrackingCanvas")) return;
  if (GameObject* canvas = instantiate(Resources::load("PerformanceTrackingCanvas"))) keepAcrossLoads(canvas);
}
