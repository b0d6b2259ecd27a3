#pragma once
// The coin balance, "totalCoins": always within 0 .. INT_MAX, whatever is stored or added.
#include <algorithm>
#include <climits>

#include "common/Keys.h"
#include "engine/core/Settings.h"

inline int coinBalance() { return std::max(engine::Settings::getInt(keys::TotalCoins, 0), 0); }

// Adds `amount` (negative to spend), saturating at both ends; answers the new balance.
inline int addCoins(int amount) {
  const long long sum = std::clamp(static_cast<long long>(coinBalance()) + amount, 0LL, static_cast<long long>(INT_MAX));
  engine::Settings::setInt(keys::TotalCoins, static_cast<int>(sum));
  return static_cast<int>(sum);
}
