/*
 * Runs the end of a race as one coroutine: announce the outcome, wait, swap to the results panel,
 * then pay. Both outcomes take this path with the row that rulesOf picks. pay turns the race time
 * and two random draws into coins, starts four counters and stores the reward. UIManager is looked
 * up again after each wait, since it may have gone meanwhile; without it the coins are still paid.
 */
#include "race/RaceResults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/ClipName.h"
#include "common/Coins.h"
#include "common/Objects.h"
#include "engine/core/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "frontend/CoinText.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"
#include "race/UIManager.h"

using namespace engine;

namespace {
struct Counter {
  // A pointer to member lets a compile-time table name a text of a screen that exists only at run
  // time.
  Ref<Text> UIManager::*text;
  float delay, duration;
};

struct Rules {
  bool waitsForDelay;                       // a win waits for its delay; a loss shows at once
  Ref<GameObject> UIManager::*announce;     // VICTORY or DEFEAT
  float announceSeconds;
  Ref<GameObject> UIManager::*results;      // the panel with the counters
  bool unlocksNext;
  int perSecond;                            // time reward per whole second; a minute is 600
  int bonusFrom, bonusTo, coinsFrom, coinsTo;  // drawn in that order, upper bound excluded
  bool logsTimeReward;
  Counter time, coins, bonus, total;
  const char* eventSuffix;
};

// Values match the fields by position, so a field added to Rules needs its value at the same place
// in both tables. Here the total starts counting at 1.5 seconds, just as the bonus ends (1.0 +
// 0.5).
constexpr Rules kWin{true, &UIManager::victoryPanel, 4.0f, &UIManager::completePanel, true, 30,
                     7000, 10000, 5000, 12000, true,
                     {&UIManager::RaceTimeWinText, 0.5f, 0.5f}, {&UIManager::ColCoinWinText, 0.1f, 0.5f},
                     {&UIManager::RaceBonusWinText, 1.0f, 0.5f}, {&UIManager::TotalWinText, 1.5f, 1.0f}, "_W"};
constexpr Rules kLoss{false, &UIManager::defeatPanel, 3.5f, &UIManager::failPanel, false, 20,
                      5000, 8000, 4000, 6000, false,
                      {&UIManager::RaceTimeLoseText, 0.1f, 0.5f}, {&UIManager::ColCoinLoseText, 0.5f, 0.5f},
                      {&UIManager::RaceBonusLoseText, 1.0f, 0.5f}, {&UIManager::TotalLoseText, 1.0f, 1.0f}, "_L"};

const Rules& rulesOf(RaceResults::Outcome o) { return o == RaceResults::Outcome::Win ? kWin : kLoss; }

UIManager* ui() { return UIManager::instance.get(); }

}  // namespace

std::string RaceResults::formatCoins(float value) {
  struct Unit {
    double size;
    const char* suffix;
  };
  // Ordered from largest to smallest because the loop takes the first match: 2500 becomes 2.5K,
  // and 12000000 becomes 12.0M rather than 12000.0K. Negative values and NaN match no row and fall
  // through.
  static const Unit units[] = {{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
  for (const auto& u : units) {
    if (value >= u.size) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.1f%s", value / u.size, u.suffix);
      return buf;
    }
  }
  // Not a number reads as none; the floor keeps the whole-number cast in range.
  if (!isFinite(value)) return "0";
  return std::to_string(static_cast<long long>(std::nearbyint(std::max(value, -1e15f))));
}

Routine RaceResults::counter(float delayTime, float startFrom, float targetVal, float duration, Ref<Text> scoreText) {
  return countUp(delayTime, startFrom, targetVal, duration, std::move(scoreText), &RaceResults::formatCoins);
}

Routine RaceResults::sequence(Outcome outcome, float delay) {
  // Refers to a constant at namespace scope, so it stays valid across the waits below.
  const Rules& r = rulesOf(outcome);
  if (r.waitsForDelay) co_await Seconds(delay);
  if (UIManager* u = ui()) setActive(u->*r.announce, true);
  race_.isRacing = false;
  co_await Seconds(r.announceSeconds);
  if (UIManager* u = ui()) {
    setActive(u->*r.announce, false);
    setActive(u->*r.results, true);
  }
  co_await Seconds(0.3);
  pay(outcome);
}

void RaceResults::pay(Outcome outcome) {
  const Rules& r = rulesOf(outcome);
  // A time of 2:05 gives 2 * 600 + 5 * 30 = 1350 for a win and 2 * 600 + 5 * 20 = 1300 for a loss.
  const int timeReward = race_.clock_.minutes() * 600 + race_.clock_.wholeSeconds() * r.perSecond;
  const int bonus = Random::range(r.bonusFrom, r.bonusTo);
  const int coins = Random::range(r.coinsFrom, r.coinsTo);
  race_.coinsCounter = coins;
  if (r.logsTimeReward) Log::info("Race Time Reward" + std::to_string(timeReward));
  const int total = timeReward + bonus + coins;
  if (UIManager* u = ui()) {
    // The counters run side by side on the race manager and only display; the coins are added
    // below without waiting for them.
    auto count = [&](const Counter& c, int value) {
      race_.startRoutine(counter(c.delay, 0, static_cast<float>(value), c.duration, u->*c.text));
    };
    count(r.time, timeReward);
    count(r.coins, coins);
    count(r.bonus, bonus);
    count(r.total, total);
  }
  // Progress and coins commit together, before the result is logged: a kill between them would
  // replay a won level for good or lose its coins.
  Settings::transaction([&] {
    if (r.unlocksNext) race_.EnableNextLevel();
    addCoins(total);
  });
  // Uses the level just raced, because the stored one may have moved on in the transaction above.
  Analytics::logEvent(GameManager::levelEventName(race_.currentTheme, race_.currentLevel) + r.eventSuffix);
}

void RaceResults::grantDoubleReward() {
  UIManager* u = ui();
  if (u) race_.startRoutine(counter(1.0f, 0, 2500.0f, 1.0f, u->RaceBonusWinText));
  // Read before the grant, so the shown total adds the 2500 itself: a balance of 10000 counts up
  // to 12500. Read after addCoins, it would include the grant twice.
  const int a = coinBalance();
  if (u) race_.startRoutine(counter(2.0f, 0, static_cast<float>(a) + 2500.0f, 1.0f, u->TotalWinText));
  addCoins(2500);
}
