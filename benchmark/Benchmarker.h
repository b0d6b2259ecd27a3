#pragma once
// The benchmark scene's runner: applies a forced tier, re-applies the stored one, or times the scene's
// tests and maps the score to a tier; stores "BenchmarkTier" and "BenchmarkScore", sets the quality
// level and fires BenchmarkingDoneActions. A measuring run that takes too long is stopped and a
// fall-back tier stored instead.
#include <functional>
#include <memory>
#include <vector>

#include "benchmark/BenchmarkTest.h"
#include "benchmark/GraphicsTier.h"
#include "common/Keys.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

class Benchmarker : public engine::Behaviour {
 public:
  static constexpr const char* TierCacheInfoKey = keys::BenchmarkTier;
  static constexpr const char* ScoreCacheInfoKey = keys::BenchmarkScore;

  // Position i holds the tier of quality level i.
  std::vector<std::shared_ptr<GraphicsTier>> GraphicTiers;
  bool SkipTierCheck = false;
  int OverridingTier = 0;
  std::vector<std::shared_ptr<BenchmarkTest>> AddedTests;
  bool DebugMode = false;
  engine::Ref<engine::Text> InfoText;
  bool EnableDebugBatteryTracking = false;
  int TimeOutSecondsLimit = 90;
  int FalloffSelectionTier = 2;
  engine::Event<> BenchmarkingDoneActions;
  std::function<void(int)> OnTierSelected;
  std::function<void(float)> OnEachTestComplete;
  std::function<void()> OnBenchMarkingDone;

  void onStart() override;
  void onPhysicsStep() override;

  // One measuring run; calls `onScore` with the score when it has one.
  engine::Routine RunBenchmark(std::function<void(int)> onScore);
  void CalculateTier(int score);
  void ApplyTierAndCallUserCallbacks();
  void ShowTrackPerformanceUI();

  int targetTier() const { return _targetTier; }
  bool timeOutArmed() const { return timeOutArmed_; }

  // The score as the stored int: truncated toward zero and held within the int range.
  static int scoreAsInt(std::int64_t score);

 private:
  engine::Routine StartRoutine();
  void StoreFallback();

  int _targetTier = 1;
  float timeOutCounter = 0.0f;
  engine::RoutineHandle benchmarkMethodCache = 0;
  bool timeOutArmed_ = false;
  bool timedOut_ = false;
};
