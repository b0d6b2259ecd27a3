// The garage's truck screen on the real scene: browsing, the lock display and prices, buying with
// coins, the trial by advert and equipping; and the stat bars from the trucks' own figures.
#include <gtest/gtest.h>

#include "GarageKit.h"
#include "common/Keys.h"
#include "content/templates/TruckStats.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/CoinText.h"
#include "frontend/PlayerChoose.h"
#include "frontend/ShowroomCameras.h"

using namespace engine;
using garagetest::GarageKit;

namespace {
// Coins and owned trucks the screen should open with are stored before this call; the instance is
// read only once the screen is open.
PlayerChoose& openTrucks(GarageKit& kit) {
  kit.openScreen("OpenTruckSelection");
  return *PlayerChoose::instance;
}

// Index of the one active truck, -1 when none is active and -2 when several are. With trucks 1 and
// 4 active the result goes from 1 to -2 and stays there, so a truck left on by mistake cannot pass
// for a valid index.
int shownTruck(const MenuManager& m) {
  int shown = -1;
  for (std::size_t i = 0; i < m.playerArr.size(); ++i)
    if (m.playerArr[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
  return shown;
}

// What the lock display shows: the truck on show's buttons and every truck's lock icon.
void expectLocks(const PlayerChoose& pc, int onShow, const std::vector<bool>& owned) {
  const bool open = owned[static_cast<std::size_t>(onShow)];
  EXPECT_EQ(pc.unlockBtn->activeSelf(), !open);
  EXPECT_EQ(pc.tryTruckBtn->activeSelf(), !open);
  EXPECT_EQ(pc.lockData->activeSelf(), !open);
  // The equip button stays even for a locked truck; pressing it then stores nothing, as the trial
  // test shows.
  EXPECT_TRUE(pc.equipBtn->activeSelf());
  for (std::size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(pc.lockiconImage[i]->activeSelf(), !owned[i]) << i;
  // A locked truck on show offers its trial, and only its own.
  for (std::size_t i = 0; i < pc.tryTruckIcon.size() && !open; ++i)
    EXPECT_EQ(pc.tryTruckIcon[i]->activeSelf(), static_cast<int>(i) == onShow) << i;
}
}  // namespace

TEST(TruckScreen, AFreshInstallShowsTheStarterOwnedAndEveryOtherLocked) {
  GarageKit kit;
  PlayerChoose& pc = openTrucks(kit);
  MenuManager& m = *MenuManager::instance;
  EXPECT_EQ(pc.playerIndex, 0);
  EXPECT_EQ(shownTruck(m), 0);
  EXPECT_TRUE(pc.SelToggleImage[0]->activeSelf());
  expectLocks(pc, 0, {true, false, false, false, false, false});
  EXPECT_EQ(pc.mainVCam->follow.get(), &pc.PlayerPosArr[0]->transform());
  // The starter has no price to pay.
  EXPECT_EQ(pc._priceText->text, "0");
  EXPECT_TRUE(pc.mainVCam->isActiveAndEnabled());  // the showroom camera shows the truck screen
}

TEST(TruckScreen, ArrowsWrapRoundAndMoveNeitherTheMarkNorTheBarsDirectChoiceMovesBoth) {
  GarageKit kit;
  Settings::setInt("PlayerStatus4", 1);
  PlayerChoose& pc = openTrucks(kit);
  MenuManager& m = *MenuManager::instance;
  const float speedBefore = pc.speed->fillAmount();
  // Left from truck 0 wraps to 5, the last of the six; right from there comes back to 0.
  ASSERT_TRUE(GarageKit::tap("ToggleLeft"));
  EXPECT_EQ(pc.playerIndex, 5);
  EXPECT_EQ(shownTruck(m), 5);
  EXPECT_EQ(m.menuVCam->follow.get(), &m.playerArr[5]->transform());
  // The camera's place on its path is the truck's index.
  EXPECT_EQ(pc.mainVCam->dolly->pathPosition, 5.0f);
  EXPECT_EQ(pc._priceText->text, "90K");
  ASSERT_TRUE(GarageKit::tap("ToggleRight"));
  EXPECT_EQ(pc.playerIndex, 0);
  // Two steps left from 0 pass 5 and stop at 4, the truck stored as owned above.
  ASSERT_TRUE(GarageKit::tap("ToggleLeft"));
  ASSERT_TRUE(GarageKit::tap("ToggleLeft"));
  EXPECT_EQ(pc.playerIndex, 4);
  expectLocks(pc, 4, {true, false, false, false, true, false});
  // Long enough for the bars to have moved if the arrows had started them, as the same wait after
  // a direct choice lets them arrive.
  kit.world.run(1.5);
  EXPECT_TRUE(pc.SelToggleImage[0]->activeSelf());
  EXPECT_FALSE(pc.SelToggleImage[4]->activeSelf());
  EXPECT_EQ(pc.speed->fillAmount(), speedBefore);

  ASSERT_TRUE(GarageKit::tap("NextTruck2"));
  EXPECT_EQ(pc.playerIndex, 2);
  EXPECT_FALSE(pc.SelToggleImage[0]->activeSelf());
  EXPECT_TRUE(pc.SelToggleImage[2]->activeSelf());
  kit.world.run(1.5);
  // The bars end close to the truck's figures, not on them.
  const auto target = pc.statsAmount[2];
  for (auto [bar, want] : {std::pair{pc.speed, target.speed}, {pc.acceleration, target.acceleration},
                           {pc.handling, target.handling}, {pc.brakes, target.brakes}})
    EXPECT_NEAR(bar->fillAmount(), want, 0.05f);
  // Choosing the truck on show again does nothing.
  ASSERT_TRUE(GarageKit::tap("NextTruck2"));
  EXPECT_EQ(pc.playerIndex, 2);
  EXPECT_TRUE(pc.SelToggleImage[2]->activeSelf());
}

TEST(TruckScreen, BuyingTakesThePriceAndOwnsTheTruckTooFewCoinsShakeThePrice) {
  struct Case {
    int coins;
    bool buys;
  } cases[] = {{20000, true}, {12000, true}, {11999, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    GarageKit kit;
    Settings::setInt("totalCoins", c.coins);
    PlayerChoose& pc = openTrucks(kit);
    MenuManager& m = *MenuManager::instance;
    ASSERT_TRUE(GarageKit::tap("ToggleRight"));
    ASSERT_EQ(pc._priceText->text, "12K");
    ASSERT_TRUE(GarageKit::tap("OnUnlock"));
    EXPECT_EQ(Settings::getInt("totalCoins"), c.buys ? c.coins - 12000 : c.coins);
    EXPECT_EQ(Settings::getInt("PlayerStatus1"), c.buys ? 1 : 0);
    // The event counts trucks from one, so index 1 reports as Truck_2.
    EXPECT_EQ(Analytics::has("Truck_2_Unlocked"), c.buys);
    // The shake must play only when the purchase is refused.
    EXPECT_EQ(pc.animator->isPlaying() && pc.animator->currentState() == "LowCoinsAnim", !c.buys);
    expectLocks(pc, 1, {true, c.buys, false, false, false, false});
    EXPECT_EQ(m.totalCoinsText->text, balanceText(Settings::getInt("totalCoins")));
    if (!c.buys) continue;
    // Bought once: pressing again takes nothing more.
    LogCapture log;
    // Called directly because the unlock button is hidden once the truck is owned, so a tap could
    // not reach it.
    pc.OnUnlock();
    EXPECT_EQ(Settings::getInt("totalCoins"), c.coins - 12000);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not for sale"));
  }
}

TEST(TruckScreen, ATrialIsGrantedByAnAdvertAndEquippingStoresOnlyAnOwnedTruck) {
  GarageKit kit;
  kit.ads->rewardedReady = true;
  Settings::setInt("STruck", 0);
  PlayerChoose& pc = openTrucks(kit);
  MenuManager& m = *MenuManager::instance;
  ASSERT_TRUE(GarageKit::tap("NextTruck3"));
  EXPECT_EQ(pc.playerIndex, 3);
  ASSERT_TRUE(GarageKit::tap("TryTruckBtnListener"));
  kit.ads->closeRewarded();
  // The trial has its own key; the equipped truck in STruck stays 0.
  EXPECT_EQ(Settings::getInt("TryOnce", -1), 3);
  EXPECT_EQ(Settings::getInt("STruck", -1), 0);
  // Gives the change to the map screen time to finish.
  kit.world.run(1.2);
  EXPECT_TRUE(m.MapSelectionPanel->activeSelf());
  EXPECT_FALSE(m.TruckSelectionPanel->activeSelf());

  // Back on the truck screen: a locked truck is not equipped, an owned one is.
  m.MapSelectionPanel->setActive(false);
  m.TruckSelectionPanel->setActive(true);
  // Truck 3 is on trial but not owned, so confirming leaves STruck at 0 and still returns to the
  // main menu.
  ASSERT_TRUE(GarageKit::tap("ConfirmButton"));
  EXPECT_EQ(Settings::getInt("STruck", -1), 0);
  kit.world.run(1.0);
  EXPECT_TRUE(m.MainMenuPanel->activeSelf());
  EXPECT_EQ(shownTruck(m), 3);  // leaving keeps the truck on show
  // Ownership is written straight to the store while the truck is still on show, so the next
  // confirm has to take it from there.
  Settings::setInt("PlayerStatus3", 1);
  m.TruckSelectionPanel->setActive(true);
  ASSERT_TRUE(GarageKit::tap("ConfirmButton"));
  EXPECT_EQ(Settings::getInt("STruck", -1), 3);
}

TEST(TruckStats, BetterFiguresFillTheBarsFurtherAndThePricesClimb) {
  const auto& looks = content::trucks::playerTrucks();
  ASSERT_EQ(looks.size(), 6u);
  // Comparing i + 1 with the size avoids subtracting from an unsigned size, and each truck is
  // checked against the next dearer one.
  for (std::size_t i = 0; i + 1 < looks.size(); ++i) {
    EXPECT_LT(looks[i].price, looks[i + 1].price);
    // One mapping for every truck: whichever figure is higher shows the fuller bar.
    const auto a = content::trucks::figuresOf(looks[i]), b = content::trucks::figuresOf(looks[i + 1]);
    const auto sa = content::trucks::statsOf(looks[i]), sb = content::trucks::statsOf(looks[i + 1]);
    // Comparing the two orders for equality checks both directions: a higher figure needs a fuller
    // bar, and a figure that is not higher must not get one.
    EXPECT_EQ(a.topSpeed < b.topSpeed, sa.speed < sb.speed) << i;
    EXPECT_EQ(a.powerToWeight < b.powerToWeight, sa.acceleration < sb.acceleration) << i;
    EXPECT_EQ(a.cornering < b.cornering, sa.handling < sb.handling) << i;
    EXPECT_EQ(a.braking < b.braking, sa.brakes < sb.brakes) << i;
  }
  // The top speed is where the power meets the drag: the starter truck tops out near 100 km/h.
  EXPECT_NEAR(content::trucks::figuresOf(looks[0]).topSpeed, 27.6f, 0.5f);
  for (const auto& l : looks)
    for (float bar : {content::trucks::statsOf(l).speed, content::trucks::statsOf(l).brakes}) {
      // Even the weakest truck shows some bar, and none goes past full.
      EXPECT_GT(bar, 0.1f);
      EXPECT_LE(bar, 1.0f);
    }
}

// Presses the arrows and records the position after each press. With six positions the right arrow
// goes from 4 back to 0 and the left arrow from 1 to 5, so right never lands on 5 nor left on 0.
// With four, both wrap within 0 to 3: right gives 1, 2, 3, 0 and left from 0 gives 3. With none,
// the position stays 0.
TEST(GaragePositions, TheArrowsCycleTheirPositionsAndSkipThoseTheSceneLacks) {
  struct Case {
    int positions;
    const char* presses;  // R or L
    std::vector<int> seen;
  } cases[] = {{6, "RRRRR", {1, 2, 3, 4, 0}},
               {6, "LLLLLL", {5, 4, 3, 2, 1, 5}},
               {6, "LR", {5, 0}},
               {4, "RRRR", {1, 2, 3, 0}},
               {4, "LL", {3, 2}},
               {0, "RL", {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.presses);
    GarageKit kit;
    kit.openMainMenu();
    auto* pos = findObjectOfType<GaragePosController>();
    ASSERT_TRUE(pos);
    // The list is cut before the first press, so every move already sees the shorter one.
    pos->PlayerPosArr.resize(static_cast<std::size_t>(c.positions));
    std::vector<int> seen;
    for (const char* p = c.presses; *p; ++p) {
      if (*p == 'R') pos->MoveRight();
      else pos->MoveLeft();
      seen.push_back(pos->position());
    }
    EXPECT_EQ(seen, c.seen);
    // With no positions only the index is checked, not the camera's place.
    if (c.positions > 0) {
      EXPECT_EQ(pos->mainVCam->dolly->pathPosition, static_cast<float>(seen.back()));
    }
  }
}
