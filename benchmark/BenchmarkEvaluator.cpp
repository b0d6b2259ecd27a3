/*
 * Looks up the stored tier once, on wake or on start, and invokes the event of the first pair that
 * matches; later pairs with the same level stay silent.
 */
#include "benchmark/BenchmarkEvaluator.h"

#include "engine/core/Settings.h"

using namespace engine;

void BenchmarkEvaluator::onWake() {
  // The member hides the enum of the same name, hence the leading `::`.
  if (ExecutionMode == ::ExecutionMode::OnWake) ApplyTier();
}

void BenchmarkEvaluator::onStart() {
  if (ExecutionMode == ::ExecutionMode::OnStart) ApplyTier();
}

void BenchmarkEvaluator::ApplyTier() {
  if (TierObjectListPairs.empty()) return;
  const int stored = Settings::hasKey(TierCacheInfoKey) ? Settings::getInt(TierCacheInfoKey, 0) : 0;
  for (const auto& pair : TierObjectListPairs) {
    if (!pair.TargetTier || pair.TargetTier->QualityLevel != stored) continue;
    pair.OnTierSelected.invoke();
    return;
  }
}
