/*
 * Works out which day can be claimed from the day and time of the last claim, kept in Settings.
 * CheckRewards turns these into lastReward and availableReward, 0 meaning nothing to claim, and
 * ClaimPrize stores a claim and runs it again. Comparisons use now plus debugTime; now is read
 * from Services at start and on resume, and the window's onFrame moves it on in between.
 */
#include "frontend/DailyRewards.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/services/Services.h"

using namespace engine;

Ref<DailyRewards> DailyRewards::instance;

std::string Reward::text() const { return reward < 1 ? unit : std::to_string(reward) + " " + unit; }

void DailyRewards::onWake() {
  if (!isSingleton) return;
  // A second copy, such as one brought in by loading its scene again, destroys its own object and
  // the first stays.
  if (instance && instance.get() != this) {
    engine::destroy(&gameObject());
    return;
  }
  instance = Ref<DailyRewards>(this);
  keepAcrossLoads(&transform().root().gameObject());
}

void DailyRewards::onResume() {
  now = Services::now();
  CheckRewards();
}

void DailyRewards::InitializeTimer() {
  now = Services::now();
  isInitialized = true;
  // The offset is stored in hours and must be back in ticks before CheckRewards adds it; listeners
  // are told last, when the result is there.
  debugTime = static_cast<std::int64_t>(Settings::getInt(keys::DebugTime, 0)) * DateTime::ticksPerHour;
  CheckRewards();
  onInitialize.invoke(false, "");
}

void DailyRewards::CheckRewards() {
  const std::string stored = Settings::getString(keys::LastRewardTime, "");
  const int days = static_cast<int>(rewards.size());
  lastReward = Settings::getInt(keys::LastReward, 0);
  if (lastReward < 0 || lastReward > days) {
    Log::warning("DailyRewards: stored last reward " + std::to_string(lastReward) + " is not a day of the calendar");
    lastReward = std::clamp(lastReward, 0, days);
  }
  if (stored.empty()) {
    availableReward = 1;
    return;
  }
  const auto parsed = DateTime::parseRoundTrip(stored);
  if (!parsed) {
    Log::warning("DailyRewards: the last claim's time '" + stored + "' cannot be read; taking it as never claimed");
    lastReward = 0;
    availableReward = 1;
    return;
  }
  lastRewardTime = *parsed;
  const double hours = now.addTicks(debugTime).hoursSince(lastRewardTime);
  Log::info(" Last claim was " + std::to_string(static_cast<long long>(hours)) + " hours ago.");
  // A claim that lies a day or more in the future (the clock set back) counts as one in the past.
  const long long daysSince = static_cast<long long>(std::abs(hours) / 24.0);
  // For a claim 30 hours ago, 30 / 24 = 1.25 is cut to 1, so the next day is on offer.
  if (daysSince == 0) {
    availableReward = 0;
  } else if (daysSince == 1) {
    if (lastReward == days) {
      availableReward = 1;
      // Back to 0, so that UpdateUI shows the days of the new round as unclaimed.
      lastReward = 0;
    } else {
      availableReward = lastReward + 1;
      Log::info(" Player can claim prize " + std::to_string(availableReward));
    }
  } else {
    lastReward = 0;
    availableReward = 1;
    Log::info(" Prize reset ");
  }
}

void DailyRewards::ClaimPrize() {
  if (availableReward != 0) {
    // The reward's coins (added by the window as it shows the prize) and the claim commit together.
    Settings::transaction([&] {
      onClaimPrize.invoke(availableReward);
      Log::info(" Reward [" + GetReward(availableReward).text() + "] Claimed!");
      Settings::setInt(keys::LastReward, availableReward);
      // Stored with the offset in it, so a claim made under a shifted clock is later compared with
      // one shifted alike.
      Settings::setString(keys::LastRewardTime, now.addTicks(debugTime).toRoundTrip());
      Settings::setInt(keys::DebugTime, static_cast<int>(debugTime / DateTime::ticksPerHour));
    });
  }
  // No time has passed since the claim just stored, so this sets availableReward to 0 and
  // lastReward to the claimed day.
  CheckRewards();
}

Reward DailyRewards::GetReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return {};
  return rewards[static_cast<std::size_t>(day - 1)];
}

// A last claim 10 hours ago without an offset gives -10 + 24 = 14 hours; zero or less means the
// wait is over.
std::int64_t DailyRewards::GetTimeDifference() const {
  return lastRewardTime.ticksSince(now) - debugTime + 24 * DateTime::ticksPerHour;
}

void DailyRewards::Reset() {
  Settings::deleteKey(keys::LastReward);
  Settings::deleteKey(keys::LastRewardTime);
  Settings::deleteKey(keys::DebugTime);
}

std::string DailyRewards::comeBackText(std::int64_t ticksLeft) {
  // The span's hours, minutes and seconds parts; whole days are not shown.
  const std::int64_t seconds = ticksLeft / DateTime::ticksPerSecond;
  char buf[96];
  std::snprintf(buf, sizeof buf, "Come back in %02d:%02d:%02d for your next reward", static_cast<int>(seconds / 3600 % 24),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buf;
}
