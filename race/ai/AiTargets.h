#pragma once
// Upkeep of the driver's lists of nearby targets and brake zones: one pruning rule and one nearest
// choice for both.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ai {

// Drops entries that are gone, switched off or farther than maxDistance; the rest keep their order.
template <class T>
void pruneEntries(std::vector<engine::Ref<T>>& entries, engine::Vec3 centre, float maxDistance) {
  std::erase_if(entries, [&](const engine::Ref<T>& e) {
    const T* p = e.get();
    if (!p || !p->gameObject().activeInHierarchy()) return true;
    return glm::distance(centre, p->transform().position()) > maxDistance;
  });
}

// The strictly nearest entry, so the earliest wins a tie; none for an empty list.
template <class T>
engine::Ref<T> closestEntry(const std::vector<engine::Ref<T>>& entries, engine::Vec3 centre) {
  engine::Ref<T> best;
  float bestSq = std::numeric_limits<float>::infinity();
  for (const auto& e : entries) {
    const T* p = e.get();
    if (!p) continue;
    const engine::Vec3 d = p->transform().position() - centre;
    const float sq = glm::dot(d, d);
    if (sq < bestSq) {
      bestSq = sq;
      best = e;
    }
  }
  return best;
}

template <class T>
bool containsEntry(const std::vector<engine::Ref<T>>& entries, const T* p) {
  return std::any_of(entries.begin(), entries.end(), [p](const engine::Ref<T>& e) { return e.get() == p; });
}

}  // namespace ai
