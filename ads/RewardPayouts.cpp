#include "ads/RewardPayouts.h"

#include <array>

using namespace engine;

namespace {
struct Entry {
  Ref<Behaviour> target;
  RewardPayouts::Payout payout;
};
constexpr int kKinds = static_cast<int>(RewardKind::SkipLevel);

// One slot per kind; it stands for the static instance through which each screen used to be paid.
std::array<Entry, kKinds>& table() {
  static std::array<Entry, kKinds> entries;
  return entries;
}

Entry* slot(RewardKind kind) {
  const int i = static_cast<int>(kind) - 1;
  return i >= 0 && i < kKinds ? &table()[static_cast<std::size_t>(i)] : nullptr;
}
}  // namespace

void RewardPayouts::add(RewardKind kind, Behaviour& target, Payout payout) {
  if (Entry* e = slot(kind)) *e = {Ref<Behaviour>(target), std::move(payout)};
}

bool RewardPayouts::pay(RewardKind kind, const RewardGrant& grant) {
  Entry* e = slot(kind);
  if (!e) return false;
  if (!e->target) {
    *e = {};  // its screen is gone
    return false;
  }
  // A copy: the payout may load a scene or register again.
  Payout payout = e->payout;
  payout(grant);
  return true;
}

void RewardPayouts::clear() { table() = {}; }
