#pragma once
#include <cstdint>

namespace engine::Random {

void seed(std::uint32_t s);
// lo <= n < hiExclusive; lo when the range is empty.
int range(int lo, int hiExclusive);
// lo <= x <= hiInclusive.
float range(float lo, float hiInclusive);
float value();

}  // namespace engine::Random
