#pragma once
// Lets a scene adapt to the device's graphics tier: fires, once, the event of the first pair whose
// tier has the stored "BenchmarkTier" as its quality level (0 when nothing is stored).
#include <memory>
#include <vector>

#include "benchmark/GraphicsTier.h"
#include "common/Keys.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

enum class ExecutionMode { OnWake = 0, OnStart = 1 };

struct TierObjectListPair {
  std::shared_ptr<GraphicsTier> TargetTier;  // only its QualityLevel is read; none never matches
  engine::Event<> OnTierSelected;
};

class BenchmarkEvaluator : public engine::Behaviour {
 public:
  static constexpr const char* TierCacheInfoKey = keys::BenchmarkTier;

  std::vector<TierObjectListPair> TierObjectListPairs;
  ::ExecutionMode ExecutionMode = ::ExecutionMode::OnWake;

  void onWake() override;
  void onStart() override;

 private:
  void ApplyTier();
};
