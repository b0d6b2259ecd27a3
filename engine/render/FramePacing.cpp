#include "engine/render/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kUsualRefresh = 60;
// Early enough that a sleep never makes a synced swap miss its refresh.
constexpr double kSlack = 0.9;

int refreshOf(const FramePacing& p) { return p.refreshRate > 0 ? p.refreshRate : kUsualRefresh; }
}  // namespace

int swapInterval(const FramePacing& p) {
  if (!p.window || !p.realClock) return 0;
  if (p.targetFrameRate <= 0) return 1;
  const double perFrame = static_cast<double>(refreshOf(p)) / p.targetFrameRate;
  return std::max(1, static_cast<int>(std::ceil(perFrame - 1e-3)));
}

double minimumFrameSeconds(const FramePacing& p) {
  return kSlack * swapInterval(p) / refreshOf(p);
}

}  // namespace engine
