#include "engine/services/Battery.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace engine {

SystemBattery::SystemBattery(std::filesystem::path powerSupplyDir) : dir_(std::move(powerSupplyDir)) {}

float SystemBattery::level() const {
  std::error_code ec;
  // Sorted, so that a machine with several batteries always answers from the same one.
  std::vector<std::filesystem::path> supplies;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
    supplies.push_back(it->path());
  std::sort(supplies.begin(), supplies.end());
  for (const auto& supply : supplies) {
    std::ifstream in(supply / "capacity");
    int percent = -1;
    if (in >> percent && percent >= 0) return std::clamp(percent, 0, 100) / 100.0f;
  }
  return 1.0f;
}

}  // namespace engine
