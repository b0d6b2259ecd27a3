#include "engine/services/Monotonic.h"

#include <chrono>

namespace engine {
namespace {
// Taken during static initialisation, so ticks count from the process start, not the first call.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
}  // namespace

std::int64_t Monotonic::ticks() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - processStart);
  return ns.count() / 100;
}

}  // namespace engine
