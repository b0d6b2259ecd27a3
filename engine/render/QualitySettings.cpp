/*
 * Keeps the fixed table of quality levels and the index of the one in use. setQualityLevel refuses
 * an index outside the table, which is what lets current() look it up unchecked.
 */
#include "engine/render/QualitySettings.h"

#include <array>

#include "engine/core/Log.h"

namespace engine::QualitySettings {
namespace {
const std::array<QualityLevel, 3> kLevels{{
    {"Low", LightShadows::None, 512, 0.5f, 60, false, 0.5f, 1.0f, true, false},
    {"Medium", LightShadows::Hard, 1024, 0.8f, 250, true, 0.75f, 0.75f, false, false},
    {"High", LightShadows::Soft, 2048, 1.0f, 1000, true, 1.0f, 0.5f, false, true},
}};
int currentLevel = 2;  // the device's choice, made by the game at start-up
}  // namespace

int getQualityLevel() { return currentLevel; }

void setQualityLevel(int level) {
  if (level < 0 || level >= levelCount()) {
    Log::warning("QualitySettings: no quality level " + std::to_string(level));
    return;
  }
  currentLevel = level;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& l : kLevels) out.push_back(l.name);
  return out;
}

// The reference points into the constant table, so it stays valid but keeps naming the old level
// after a change; call again to follow it.
const QualityLevel& current() { return kLevels[static_cast<std::size_t>(currentLevel)]; }

// An index out of range gives the current level, without a log.
const QualityLevel& level(int index) {
  if (index < 0 || index >= levelCount()) return current();
  return kLevels[static_cast<std::size_t>(index)];
}

int levelCount() { return static_cast<int>(kLevels.size()); }

}  // namespace engine::QualitySettings
