/*
 * Puts an evaluator on a new object and gives it one entry per graphics tier, pairing each tier
 * with the caller's function at the same index.
 */
#include "content/scenes/TierEvents.h"

#include "benchmark/BenchmarkEvaluator.h"
#include "content/build/Builder.h"
#include "content/scenes/BenchmarkAssets.h"

using namespace engine;

namespace content::scenes {

GameObject& buildTierEvaluator(std::string name, Object& target, const std::array<std::function<void()>, 3>& onTier,
                               Transform* parent) {
  GameObject& o = node(std::move(name), parent);
  auto* evaluator = o.addComponent<BenchmarkEvaluator>();
  const auto& tiers = benchmarking::graphicsTiers();
  for (std::size_t i = 0; i < onTier.size() && i < tiers.size(); ++i) {
    TierObjectListPair pair;
    pair.TargetTier = tiers[i];
    // An empty function leaves its tier listed with nothing bound, so callers may fill only some
    // slots.
    if (onTier[i]) pair.OnTierSelected.bind(target, onTier[i]);
    evaluator->TierObjectListPairs.push_back(std::move(pair));
  }
  return o;
}

}  // namespace content::scenes
