#pragma once
// The payouts of rewarded adverts, registered by the screens that pay them. The advertising manager
// pays a reward kind without knowing the screens. A registration holds its screen by a weak handle,
// so it goes with the screen: a screen that is gone pays nothing.
#include <functional>

#include "ads/RewardKind.h"
#include "engine/core/Engine.h"

// What the free-coins payout is given; the other kinds ignore it.
struct RewardGrant {
  int amount = 0;
  int adCounter = 0;
};

class RewardPayouts {
 public:
  using Payout = std::function<void(const RewardGrant&)>;

  // The latest registration of a kind wins, as the latest screen to wake is the one on show.
  static void add(RewardKind kind, engine::Behaviour& target, Payout payout);
  // Pays `kind` through its target; false when none is registered or it is gone.
  static bool pay(RewardKind kind, const RewardGrant& grant = {});
  static void clear();
};
