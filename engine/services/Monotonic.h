#pragma once
// A monotonic clock in 100-ns ticks from the start of the process.
#include <cstdint>

namespace engine::Monotonic {

inline constexpr std::int64_t ticksPerSecond = 10'000'000;
std::int64_t ticks();

}  // namespace engine::Monotonic
