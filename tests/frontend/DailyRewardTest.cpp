// The daily reward on the real garage, with the game's clock set by the test: which day can be
// claimed after how long, the countdown, the claim's coins and stored state, and bad stored values.
#include <gtest/gtest.h>

#include <optional>

#include "GarageKit.h"
#include "common/Keys.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"

using namespace engine;
using garagetest::GarageKit;

namespace {
// The tests place stored claims by hours before or after this one instant, so the expected days
// and countdowns never depend on when they run.
const DateTime kNow = *DateTime::fromParts(2031, 3, 14, 18, 0, 0, 0, 60);

struct Calendar {
  DailyRewards* rewards = nullptr;
  DailyRewardsInterface* window = nullptr;
};

// The garage opened at kNow, after a last claim of day `day` `hoursAgo` hours before (none when unset).
Calendar openAt(GarageKit& kit, int day, std::optional<double> hoursAgo, const char* storedTime = nullptr) {
  // The clock, nickname and stored claim must all be in place before kit.open(), because the
  // calendar works out its day during the load and first frame. The nickname keeps the profile
  // panel away.
  Services::setClock([] { return kNow; });
  Settings::setString(keys::Nickname, "Ada");
  if (hoursAgo) {
    Settings::setInt(keys::LastReward, day);
    // A negative hoursAgo puts the claim after kNow: -2 stores a time two hours ahead.
    Settings::setString(keys::LastRewardTime, kNow.addHours(-*hoursAgo).toRoundTrip());
  }
  // Written last so that it replaces a computed time. With hoursAgo unset, `day` is not stored at
  // all.
  if (storedTime) Settings::setString(keys::LastRewardTime, storedTime);
  kit.open();
  auto* r = findObjectOfType<DailyRewards>();
  return {r, r ? r->getComponent<DailyRewardsInterface>() : nullptr};
}

// As the tests expect them, 0 is the day that can be claimed now, 1 a day still to come and 2 a
// day already claimed.
std::vector<int> states(const DailyRewardsInterface& w) {
  std::vector<int> out;
  for (const auto& t : w.dailyRewardsUI) out.push_back(static_cast<int>(t->state));
  return out;
}
}  // namespace

TEST(DailyReward, TheDayToClaimFollowsTheTimeSinceTheLastClaim) {
  // Half a second to spare, as the clock runs on with the frames.
  const double half = 0.5 / 3600;
  // About 2.0513 h, passed as a negative age. With the stored claim ahead of the clock, the wait
  // runs to that stored time itself, not to a day after it.
  const double h2m3s4 = 2.0 + 3.0 / 60 + 4.0 / 3600 + half;
  // An `available` of 0 means nothing can be claimed yet, and `last` is the value after the check,
  // not the stored one: 49 h after day 3 the run is lost, so 3 becomes 0 and day 1 is due. A null
  // `log` skips the log check.
  struct Case {
    const char* name;
    int day;
    std::optional<double> hoursAgo;
    int available, last;
    const char* due;
    const char* log;
  } cases[] = {
      {"never claimed", 0, std::nullopt, 1, 0, "You can claim your reward!", nullptr},
      {"25 h after day 3", 3, 25.0, 4, 3, "You can claim your reward!", " Player can claim prize 4"},
      {"30 h after day 3", 3, 30.0, 4, 3, "You can claim your reward!", " Last claim was 30 hours ago."},
      {"49 h after day 3", 3, 49.0, 1, 0, "You can claim your reward!", " Prize reset "},
      {"23 h after day 3", 3, 23.0 - half, 0, 3, "Come back in 01:00:00 for your next reward", nullptr},
      {"30 h after the last day", 7, 30.0, 1, 0, "You can claim your reward!", nullptr},
      {"a claim 2:03:04 ahead", 2, -h2m3s4, 0, 2, "Come back in 02:03:04 for your next reward", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GarageKit kit;
    // Capturing has to start before openAt, since the messages are written while the garage opens.
    LogCapture log;
    Calendar cal = openAt(kit, c.day, c.hoursAgo);
    ASSERT_TRUE(cal.rewards && cal.window);
    EXPECT_EQ(cal.rewards->availableReward, c.available);
    EXPECT_EQ(cal.rewards->lastReward, c.last);
    EXPECT_EQ(cal.window->textTimeDue->text, c.due);
    if (c.log) {
      EXPECT_TRUE(log.contains(c.log)) << c.log;
    }
    // The window opens by itself only when there is something to claim.
    EXPECT_EQ(cal.window->canvas->activeSelf(), c.available != 0);
    EXPECT_EQ(cal.window->buttonClaim->gameObject().activeSelf(), c.available != 0);
    EXPECT_EQ(cal.window->buttonClose->gameObject().activeSelf(), c.available == 0);
    ASSERT_EQ(cal.window->dailyRewardsUI.size(), 7u);
    for (int d = 1; d <= 7; ++d) {
      // With day 4 available and 3 last claimed, days 1 to 3 want 2, day 4 wants 0 and days 5 to 7
      // want 1. While waiting, available is 0 and matches no day, so day 4 wants 1 as well.
      const int want = d == c.available ? 0 : d > c.last ? 1 : 2;
      EXPECT_EQ(states(*cal.window)[static_cast<std::size_t>(d - 1)], want) << "day " << d;
    }
  }
}

TEST(DailyReward, AClaimPaysTheDaysCoinsStoresTheClaimAndStartsTheCountdown) {
  GarageKit kit;
  Settings::setInt("totalCoins", 500);
  Calendar cal = openAt(kit, 3, 25.0);
  ASSERT_TRUE(GarageKit::tap("buttonClaim"));
  // Day 4 pays 5000 on top of the 500 stored before the garage opened.
  EXPECT_EQ(Settings::getInt("totalCoins"), 5500);
  EXPECT_EQ(cal.window->textReward->text, "You got 5000 Coins!");
  EXPECT_TRUE(cal.window->panelReward->activeSelf());
  EXPECT_EQ(MenuManager::instance->totalCoinsText->text, "5500");
  EXPECT_EQ(Settings::getInt(keys::LastReward), 4);
  EXPECT_NEAR(DateTime::parseRoundTrip(Settings::getString(keys::LastRewardTime))->secondsSince(kNow), 0.0, 0.05);
  EXPECT_EQ(cal.rewards->availableReward, 0);
  EXPECT_FALSE(cal.window->buttonClaim->gameObject().activeSelf());
  kit.world.run(1.0);
  // The wait is cut to whole seconds, so slightly less than 23:59:59 shows as 23:59:58.
  EXPECT_EQ(cal.window->textTimeDue->text, "Come back in 23:59:58 for your next reward");
  ASSERT_TRUE(GarageKit::tap("buttonCloseReward"));
  EXPECT_FALSE(cal.window->canvas->activeSelf());
  // Claiming with nothing to claim pays nothing.
  cal.rewards->ClaimPrize();
  EXPECT_EQ(Settings::getInt("totalCoins"), 5500);
}

TEST(DailyReward, TheCountdownRunsOnTheClockAndTheDayComesWhileTheGarageIsOpen) {
  GarageKit kit;
  Calendar cal = openAt(kit, 1, 24.0 - 1.5 / 3600);  // a day to go but for 1.5 s
  EXPECT_EQ(cal.rewards->availableReward, 0);
  EXPECT_EQ(cal.window->textTimeDue->text, "Come back in 00:00:01 for your next reward");
  // Nothing reloads or rechecks by hand here: the 1.5 s left run out within these two seconds and
  // the open calendar moves on to day 2 itself.
  kit.world.run(2.0);
  EXPECT_EQ(cal.rewards->availableReward, 2);
  EXPECT_TRUE(cal.window->readyToClaim);
  EXPECT_TRUE(cal.window->buttonClaim->gameObject().activeSelf());
  EXPECT_EQ(cal.window->textTimeDue->text, "You can claim your reward!");
}

TEST(DailyReward, ABadStoredClaimIsTakenAsNoneAndADayPastTheCalendarIsClamped) {
  {
    GarageKit kit;
    LogCapture log;
    Calendar cal = openAt(kit, 4, std::nullopt, "yesterday at noon");
    // openAt stored only the unreadable time, so the day is added here and the check repeated, to
    // show that a valid day does not rescue a bad time.
    Settings::setInt(keys::LastReward, 4);
    cal.rewards->CheckRewards();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "cannot be read"));
    EXPECT_EQ(cal.rewards->availableReward, 1);
    EXPECT_EQ(cal.rewards->lastReward, 0);
  }
  {
    GarageKit kit;
    LogCapture log;
    // 42 is cut to the seventh and last day, and 25 h after that day the calendar wraps to day 1
    // with nothing claimed.
    Calendar cal = openAt(kit, 42, 25.0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "stored last reward 42"));
    EXPECT_EQ(cal.rewards->availableReward, 1);  // the calendar was done: it starts again
    EXPECT_EQ(cal.rewards->lastReward, 0);
  }
}

TEST(DailyReward, ACalendarWithoutDaysNeitherSnapsNorPays) {
  TestWorld w;
  DailyRewards* cal = nullptr;
  DailyRewardsInterface* win = nullptr;
  w.load([&] {
    GameObject& o = createObject("DailyRewards");
    cal = o.addComponent<DailyRewards>();
    cal->isSingleton = false;
    win = o.addComponent<DailyRewardsInterface>();
    win->canvas = Ref<GameObject>(createObject("Window"));
  });
  w.step(3);
  // Day 1 is still offered though the list is empty, so snapping, claiming and GetReward(1) all
  // meet a day with no entry behind it.
  EXPECT_EQ(cal->availableReward, 1);
  EXPECT_TRUE(win->canvas->activeSelf());
  win->SnapToReward();
  cal->ClaimPrize();
  EXPECT_EQ(Settings::getInt("totalCoins"), 0);
  EXPECT_EQ(cal->GetReward(1).reward, 0);
}
