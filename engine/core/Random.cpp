/*
 * Draws numbers from one shared generator, seeded from the system on first use; calling seed makes
 * the sequence repeatable.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& rng() {
  static std::mt19937 r(std::random_device{}());
  return r;
}
}  // namespace

void Random::seed(std::uint32_t s) { rng().seed(s); }

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // This distribution includes both ends, hence the -1.
  return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(rng());
}

float Random::range(float lo, float hiInclusive) {
  if (hiInclusive <= lo) return lo;
  // This one excludes its upper end, so the bound is nudged up one float.
  return std::uniform_real_distribution<float>(lo, std::nextafter(hiInclusive, hiInclusive + 1.0f))(rng());
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
