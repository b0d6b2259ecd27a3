// The garage's menu hub on the real scene: its wake, panel transitions and main-menu buttons, the
// start sequence (visits, review prompt, coins, the truck on show) and the free-coins offer.
#include <gtest/gtest.h>

#include <cmath>

#include "GarageKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/OrbitCamera.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "frontend/CoinText.h"
#include "frontend/Interstitial.h"

using namespace engine;
using garagetest::GarageKit;

// The runs bracket two delays counted from the opening frame: the main menu comes between about
// 0.45 and 0.55 s, and the profile panel between about 1.45 and 1.55 s. Only a missing nickname
// brings the profile.
TEST(GarageWake, AFirstVisitBringsTheMainMenuThenTheProfileLaterVisitsTheMainMenuOnly) {
  for (bool returning : {false, true}) {
    SCOPED_TRACE(returning ? "returning" : "first visit");
    GarageKit kit;
    if (returning) Settings::setString("nickname", "Ada");
    MenuManager& m = kit.open();
    for (const auto* p : {&m.MainMenuPanel, &m.LoadingPanel, &m.UserProfilePanel, &m.SettingsPanel, &m.MapSelectionPanel,
                          &m.LevelSelectionPanel, &m.StorePanel, &m.TruckSelectionPanel, &m.ExitPanel})
      EXPECT_FALSE(GarageKit::on(*p)) << (*p)->name;
    // Stops just short of the menu's delay, so a menu that comes too early fails as surely as one
    // that comes too late.
    kit.world.run(0.45);
    EXPECT_FALSE(GarageKit::on(m.MainMenuPanel));
    kit.world.run(0.1);
    EXPECT_TRUE(GarageKit::on(m.MainMenuPanel));
    EXPECT_EQ(m.mainMenuAnimtor->currentState(), "MainMenuIn");
    kit.world.run(0.9);
    EXPECT_FALSE(GarageKit::on(m.UserProfilePanel));
    kit.world.run(0.1);
    EXPECT_EQ(GarageKit::on(m.UserProfilePanel), !returning);
    if (!returning) {
      EXPECT_EQ(m.profileAnimator->currentState(), "UserProfileIn");
    }
  }
}

TEST(GarageTransitions, EveryStateSlidesAndFadesItsPanel) {
  GarageKit kit;
  MenuManager& m = kit.open();
  // exitPanel is the animator of the exit dialog, while ExitPanel, used in other tests, is the
  // panel object. The dialog plays the settings states rather than states of its own.
  struct Case {
    Ref<Animator> animator;
    const char* state;
  } cases[] = {{m.mainMenuAnimtor, "MainMenuIn"},     {m.mainMenuAnimtor, "MainMenuOut"},
               {m.mainMenuAnimtor, "MenuIn"},         {m.profileAnimator, "UserProfileIn"},
               {m.profileAnimator, "UserProfileOut"}, {m.settingsAnimator, "SettingsIn"},
               {m.settingsAnimator, "SettingsOut"},   {m.exitPanel, "SettingsIn"},
               {m.exitPanel, "SettingsOut"},          {m.mapSelAnimator, "MapSelectIn"},
               {m.mapSelAnimator, "MapSelectOut"},    {m.levelSelAnimator, "LevelSelectIn"},
               {m.levelSelAnimator, "LevelSelectOut"}, {m.truckSelAnimator, "TruckSelectionIn"},
               {m.truckSelAnimator, "TruckSelectionOut"}, {m.storeAnimator, "StoreIn"},
               {m.storeAnimator, "StoreOut"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(c.animator);
    GameObject& panel = c.animator->gameObject();
    panel.setActive(true);
    ASSERT_TRUE(c.animator->hasState(c.state));
    c.animator->play(c.state);
    // The animator is advanced by hand with no world step between, so the pose depends on these
    // times alone and not on frame length or on the menu's own routines.
    c.animator->advance(0.1f);
    // Part-way: moved off its place and part-faded; at the end in place and shown, or away and clear.
    const float alpha = panel.getComponent<CanvasGroup>()->alpha;
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.95f);
    EXPECT_GT(glm::length(panel.getComponent<UIRect>()->anchoredPosition), 1.0f);
    // Runs well past the end of the state, which must then hold its final pose.
    c.animator->advance(1.0f);
    // The direction is read from the state's name: anything without "Out" must end opaque and in
    // place, which covers MenuIn too. An Out state must end fully clear and away from its place.
    const bool in = std::string(c.state).find("Out") == std::string::npos;
    EXPECT_EQ(panel.getComponent<CanvasGroup>()->alpha, in ? 1.0f : 0.0f);
    EXPECT_EQ(glm::length(panel.getComponent<UIRect>()->anchoredPosition) < 0.01f, in);
    panel.setActive(false);
  }
}

TEST(GarageTransitions, SwapsAndOverlaysKeepTheirTimes) {
  GarageKit kit;
  MenuManager& m = kit.openMainMenu();
  // The map swap: the main menu goes 0.4 s after the press and the map comes a frame later.
  ASSERT_TRUE(GarageKit::tap("OpenMapSelection"));
  kit.world.run(0.38);
  EXPECT_TRUE(GarageKit::on(m.MainMenuPanel));
  // The swap has a frame in which neither panel is on. Single steps are needed to see it, as a
  // longer run would jump over it; six of them reach 0.48 s after the press, enough to pass the
  // 0.4 s mark.
  bool gap = false;
  for (int i = 0; i < 6 && !GarageKit::on(m.MapSelectionPanel); ++i) {
    kit.world.step();
    gap = gap || (!GarageKit::on(m.MainMenuPanel) && !GarageKit::on(m.MapSelectionPanel));
  }
  EXPECT_TRUE(gap);
  EXPECT_TRUE(GarageKit::on(m.MapSelectionPanel));
  EXPECT_EQ(m.mapSelAnimator->currentState(), "MapSelectIn");

  // Overlays close after their exit state: settings 0.4 s, the exit dialog 0.2 s.
  struct Case {
    void (MenuManager::*open)();
    const char* close;
    Ref<GameObject> panel;
    double hiddenAfter;
  } cases[] = {{&MenuManager::OpenSettings, "CloseSettingPanel", m.SettingsPanel, 0.4},
               {&MenuManager::_ExitPanel, "NoExit", m.ExitPanel, 0.2}};
  // Each panel is checked 0.05 s before and after its closing time: settings at 0.35 and 0.45 s,
  // the exit dialog at 0.15 and 0.25 s. The open is a direct call, the close a real button press.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.close);
    (m.*c.open)();
    kit.world.run(0.3);
    ASSERT_TRUE(GarageKit::on(c.panel));
    ASSERT_TRUE(GarageKit::tap(c.close));
    kit.world.run(c.hiddenAfter - 0.05);
    EXPECT_TRUE(GarageKit::on(c.panel));
    kit.world.run(0.1);
    EXPECT_FALSE(GarageKit::on(c.panel));
  }

  // Two quick presses of the trucks button run two swaps; the truck screen is up once both end.
  m.MapSelectionPanel->setActive(false);
  // Puts the main menu back by hand, so the truck swap starts from the screen it normally leaves.
  m.MainMenuPanel->setActive(true);
  m.OpenTruckSelection();
  kit.world.run(0.1);
  // The second swap is started 0.1 s after the first, so it has to cope with a main menu that the
  // first one may already have switched off.
  m.OpenTruckSelection();
  kit.world.run(1.0);
  EXPECT_TRUE(GarageKit::on(m.TruckSelectionPanel));
  EXPECT_FALSE(GarageKit::on(m.MainMenuPanel));
}

TEST(GarageMenu, EachButtonSwapsOrLaysItsPanelOverTheMainMenuAndItsCloseButtonGoesBack) {
  // The panel is a pointer to a member because each case builds a new garage: a reference taken
  // from one MenuManager would not fit the next.
  struct Case {
    const char* open;
    Ref<GameObject> MenuManager::*panel;
    bool overlay;  // the main menu stays beneath
    const char* close;
  } cases[] = {{"OpenMapSelection", &MenuManager::MapSelectionPanel, false, "OnBack"},
               {"OpenTruckSelection", &MenuManager::TruckSelectionPanel, false, "OnBack"},
               {"OpenLevelSelection", &MenuManager::LevelSelectionPanel, false, nullptr},
               {"OpenStore", &MenuManager::StorePanel, false, "CloseStorePanel"},
               {"MoreCoinsBtnListener", &MenuManager::StorePanel, true, "CloseStorePanel"},
               {"OpenSettings", &MenuManager::SettingsPanel, true, "CloseSettingPanel"},
               {"OpenProfilePanel", &MenuManager::UserProfilePanel, true, "CloseProfilePanel"},
               {"_ExitPanel", &MenuManager::ExitPanel, true, "NoExit"}};
  // A new kit for each case keeps a panel left open by one button from affecting the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    GarageKit kit;
    MenuManager& m = kit.openMainMenu();
    ASSERT_TRUE(GarageKit::tap(c.open));
    kit.world.run(1.0);
    EXPECT_TRUE(GarageKit::on(m.*c.panel));
    EXPECT_EQ(GarageKit::on(m.MainMenuPanel), c.overlay);
    // The level screen is only checked for opening, as its row names no close button.
    if (!c.close) continue;
    ASSERT_TRUE(GarageKit::tap(c.close));
    kit.world.run(1.0);
    EXPECT_FALSE(GarageKit::on(m.*c.panel));
    EXPECT_TRUE(GarageKit::on(m.MainMenuPanel));
  }
}

TEST(GarageMenu, TheTruckScreenFreesTheOrbitCamera) {
  GarageKit kit;
  MenuManager& m = kit.open();
  auto* orbit = m.MainCamera->getComponent<OrbitCamera>();
  ASSERT_TRUE(orbit);
  EXPECT_FALSE(orbit->zoomEnabled);
  EXPECT_TRUE(orbit->lockPitch);
  kit.world.run(1.0);
  ASSERT_TRUE(GarageKit::tap("OpenTruckSelection"));
  // Checked straight after the press with no frame run, so the camera must be freed by the press
  // itself and not when the truck panel arrives.
  EXPECT_TRUE(orbit->zoomEnabled);
  EXPECT_FALSE(orbit->lockPitch || orbit->lockYaw);
  // Leaving the truck screen keeps it free.
  kit.world.run(1.0);
  ASSERT_TRUE(GarageKit::tap("OnBack"));
  EXPECT_TRUE(orbit->zoomEnabled);
}

TEST(GarageMenu, ExitQuitsPlayLoadsTheRaceAtOnceAndTheTermsPageOpens) {
  {
    GarageKit kit;
    MenuManager& m = kit.open();
    m.YesExit();
    EXPECT_TRUE(Application::isQuitting());
  }
  {
    GarageKit kit;
    MenuManager& m = kit.open();
    m.PrivacyPolicy();
    // The cast to a reference throws if another browser service is installed, which fails the test
    // instead of letting it read the wrong object.
    auto& browser = dynamic_cast<LocalBrowser&>(Services::browser());
    ASSERT_EQ(browser.opened().size(), 1u);
    EXPECT_NE(browser.opened()[0].find("/Terms-Of-Services.html"), std::string::npos);
    // Comes last because it leaves the garage. The loading panel must stay off, and the scene with
    // build index 1 must be active within a second.
    m.PlayTheGame();
    EXPECT_FALSE(GarageKit::on(m.LoadingPanel));
    ASSERT_TRUE(kit.world.runUntil([] { return SceneManager::activeScene().buildIndex == 1; }, 1.0));
  }
}

TEST(GarageStart, VisitsAreCountedAndTheSecondThirdAndFifthAskTheStoreForAReview) {
  // One kit serves all seven visits, so the stored visit count and the services' records carry
  // over while the garage scene is loaded again each time.
  GarageKit kit;
  Services::setStorePage("https://store.example/offroad");
  auto& review = dynamic_cast<LocalStoreReview&>(Services::storeReview());
  auto& browser = dynamic_cast<LocalBrowser&>(Services::browser());
  // Indexed by visit - 1. The running total of launches over the seven visits is 0, 1, 2, 2, 3, 3,
  // 3.
  const bool asks[] = {false, true, true, false, true, false, false};
  int launches = 0;
  for (int visit = 1; visit <= 7; ++visit) {
    SCOPED_TRACE(visit);
    // A new capture for each visit, so that a message from an earlier one cannot satisfy the
    // check.
    LogCapture log;
    MenuManager& m = kit.open();
    kit.world.step();
    EXPECT_EQ(m.visit(), visit);
    EXPECT_EQ(Settings::getInt("MissionCount"), visit);
    EXPECT_EQ(log.contains("In-App Review Called"), asks[visit - 1]);
    launches += asks[visit - 1] ? 1 : 0;
    EXPECT_EQ(review.launches(), launches);
    // With a store page set, each review request also opens one page, so both records grow
    // together.
    EXPECT_EQ(static_cast<int>(browser.opened().size()), launches);
    EXPECT_EQ(Application::targetFrameRate(), 500);
  }
}

TEST(GarageStart, TheBalanceShowsInItsFormAndTheStoredTruckIsOnShow) {
  // Six trucks make 0 to 5 the valid range. A stored 17 is cut to 5 and -2 raised to 0, each with
  // a warning; 3 and 0 pass unchanged and silent.
  struct Case {
    int stored;
    int shown;
    bool warned;
  } cases[] = {{3, 3, false}, {0, 0, false}, {17, 5, true}, {-2, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    GarageKit kit;
    Settings::setInt("totalCoins", 1500);
    Settings::setInt("STruck", c.stored);
    LogCapture log;
    MenuManager& m = kit.open();
    for (const auto* t : {&m.totalCoinsText, &m.totalCoinsTextGarage, &m.totalCoinsTextShop}) EXPECT_EQ((*t)->text, "1.5K");
    ASSERT_EQ(m.playerArr.size(), 6u);
    for (std::size_t i = 0; i < m.playerArr.size(); ++i)
      EXPECT_EQ(m.playerArr[i]->activeSelf(), static_cast<int>(i) == c.shown) << i;
    // The camera follows and looks at the same transform, so both have to change whenever another
    // truck is put on show.
    EXPECT_EQ(m.menuVCam->follow.get(), &m.playerArr[static_cast<std::size_t>(c.shown)]->transform());
    EXPECT_EQ(m.menuVCam->lookAt.get(), m.menuVCam->follow.get());
    // Only one frame has run, in which ordinary gravity adds about 0.2 m/s, so a fall faster than
    // 3 m/s shows that the truck is given a downward speed at the start.
    EXPECT_LT(m.playerArr[static_cast<std::size_t>(c.shown)]->getComponent<Rigidbody>()->velocity().y, -3.0f);
    EXPECT_EQ(log.contains(LogLevel::Warning, "is not in the garage"), c.warned);
    // It lands on the turntable and stays there.
    kit.world.run(2.0);
    Vec3 at = m.playerArr[static_cast<std::size_t>(c.shown)]->transform().position();
    EXPECT_NEAR(at.x, 0.0f, 0.3f);
    EXPECT_NEAR(at.z, 0.0f, 0.3f);
    EXPECT_GT(at.y, 0.0f);
  }
}

TEST(FreeCoins, EachAdvertPaysItsAmountAtOnceCountsUpAndOffersTheNext) {
  GarageKit kit;
  MenuManager& m = kit.openMainMenu();
  // Without a loaded advert the button only clicks.
  ASSERT_TRUE(GarageKit::tap("watchAdToMoreCoins"));
  // The press itself succeeds, but no closer is waiting, so no rewarded advert was started.
  EXPECT_TRUE(kit.ads->rewardedClosers.empty());
  kit.ads->rewardedReady = true;
  struct Case {
    int balance;
    const char* offer;
  } cases[] = {{1000, "2K"}, {3000, "3K"}, {6000, "3K"}, {8000, "2K"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    // Taken before the press, to show later that the text has not moved while the count waits.
    const std::string before = m.totalCoinsText->text;
    ASSERT_TRUE(GarageKit::tap("watchAdToMoreCoins"));
    // Closing the advert is what pays. The balance is read right after it with no frame between,
    // so leaving the garage during the count cannot lose coins.
    kit.ads->closeRewarded();
    EXPECT_EQ(Settings::getInt("totalCoins"), c.balance);  // stored before the count
    // The comparison is exact down to the spacing: this label has two spaces before the last word,
    // the shop's has one.
    EXPECT_EQ(m.watchAdCoinsAmount->text, std::string("GET ") + c.offer + "  Diamonds");
    EXPECT_EQ(m.watchAdCoinsAmountShop->text, std::string("GET ") + c.offer + " Diamonds");
    kit.world.run(0.45);
    EXPECT_EQ(m.totalCoinsText->text, before);
    kit.world.run(2.0);
    // The count leaves the texts in the counter form, without decimals, so 1000 ends as "1K" where
    // the garage's opening form would give "1.0K".
    for (const auto* t : {&m.totalCoinsText, &m.totalCoinsTextGarage, &m.totalCoinsTextShop})
      EXPECT_EQ((*t)->text, counterText(static_cast<float>(c.balance)));
  }
}

TEST(Interstitial, OnlyAnEvenDrawAsksForALoadedAdvert) {
  GarageKit kit;
  kit.open();
  // Zero counts as even, so a draw of 0 shows an advert. An even draw without a loaded advert, as
  // in the 4 and false row, shows none and returns false.
  struct Case {
    int drawn;
    bool loaded;
    bool shown;
  } cases[] = {{3, true, false}, {4, true, true}, {0, true, true}, {4, false, false}, {7, false, false}};
  for (const auto& c : cases) {
    kit.ads->interstitialReady = c.loaded;
    // The counter keeps growing over the cases, so each one compares only its own difference.
    const int before = kit.ads->interstitialsShown;
    EXPECT_EQ(interstitialOnEven(c.drawn), c.shown) << c.drawn;
    EXPECT_EQ(kit.ads->interstitialsShown - before, c.shown ? 1 : 0) << c.drawn;
  }
  // Over 0..7 and 0..9 about one draw in two shows one.
  kit.ads->interstitialReady = true;
  // Both ranges hold as many even as odd numbers, 4 of 8 and 5 of 10, so 400 draws should show
  // about 200. The spread of such a count is about 10, which makes the tolerance of 40 four times
  // that and a chance failure very rare.
  for (int highest : {7, 9}) {
    const int before = kit.ads->interstitialsShown;
    for (int i = 0; i < 400; ++i) interstitialDraw(highest);
    EXPECT_NEAR(kit.ads->interstitialsShown - before, 200, 40) << highest;
  }
}
