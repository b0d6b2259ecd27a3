// House adverts in the game's own scenes: the garage's banner and full-page advert with its copy in
// the exit panel, the race's banners on its pause and result panels, and the store pages they open.
#include <gtest/gtest.h>

#include "AdsKit.h"
#include "engine/ui/Text.h"

using namespace adstest;

namespace {
constexpr const char* kBannerLink = "https://play.example/dune/banner/play-store";
constexpr const char* kFeatureLink = "https://play.example/dune/feature/play-store";

// A run whose server lists three games, with the first game's landscape images (the banner late).
struct ServedRun {
  ScriptedServer server;
  std::unique_ptr<AdsKit> kit;
  explicit ServedRun(const std::string& googleLink = "https://play.example/dune") {
    server.set(kListPath, {200, threeGames(server.base(), googleLink), "application/json"});
    server.set("/img/ll1.png", {200, pngBytes(64, 16), "image/png", 200});
    server.set("/img/fl1.png", {200, pngBytes(32, 18), "image/png"});
    kit = std::make_unique<AdsKit>(AdsMode::Local, true);
    Services::setAdsHost(server.base());
    kit->startRun();
    SelfAds::instance->currentgameID = "42";
  }
  // The garage, until both house images are in and the main menu's entrance is over (a tap waits
  // for it). A loaded machine can take many seconds over the loopback downloads.
  void garage() {
    kit->loadScene("1Garage");
    kit->world.step();
    ASSERT_TRUE(runUntilWall(
        kit->world, [] { return SelfAds::instance->interstialLoaded && SelfAds::instance->bannerLoaded; }, 60.0));
    kit->world.run(1.0);
  }
  GameObject* object(const char* name) {
    GameObject* found = nullptr;
    kit->world.engine().forEachObject([&](GameObject& o) { if (!found && o.name == name) found = &o; }, true);
    return found;
  }
  std::vector<std::string> opened() const { return kit->browser->opened(); }
};
}  // namespace

TEST(HouseAdverts, TheGarageBannerWaitsForItsImageAndTheRaceShowsItsBannersAtOnce) {
  ServedRun run;
  run.kit->loadScene("1Garage");
  run.kit->world.step();
  GameObject* banner = run.object("bannerClick");
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->activeSelf());  // hidden until its image is in
  ASSERT_TRUE(runUntilWall(run.kit->world, [] { return SelfAds::instance->bannerLoaded; }, 60.0));
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(banner->getComponent<Image>()->sprite.texture, SelfAds::instance->bannerSprite.texture);

  // One tap, one store page, however often the banner was shown; the banner stays. The tap waits
  // for the main menu's entrance, which a fast download can beat.
  run.kit->world.run(1.0);
  SelfAds::instance->requestAdsBanner();
  SelfAds::instance->requestAdsBanner();
  ASSERT_TRUE(run.kit->input->tap("bannerClick"));
  EXPECT_EQ(run.opened(), std::vector<std::string>{kBannerLink});
  EXPECT_TRUE(banner->activeSelf());

  run.kit->loadScene("1 to 10 levels");
  run.kit->world.step();
  int shown = 0;
  for (const char* panel : {"PausePanel", "CompletePanel", "FailPanel"}) {
    GameObject* p = run.object(panel);
    ASSERT_TRUE(p) << panel;
    Transform* b = p->transform().find("bannerClick");
    ASSERT_TRUE(b) << panel;
    shown += b->gameObject().activeSelf();
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(run.server.count(kListPath), 1);
}

TEST(HouseAdverts, TheFullPageFallBackOpensItsStorePageOnceAndItsOwnCloseLeavesWithoutIt) {
  ServedRun run;
  run.garage();
  run.kit->ads->setReady(AdKind::Interstitial, false);
  AdsManager& ads = *AdsManager::instance;
  GameObject* full = run.object("interstialClick");
  GameObject* exit = run.object("ExitPanel");
  GameObject* copy = run.object("FullPageAdExit");
  ASSERT_TRUE(full && exit && copy);
  EXPECT_NE(copy->getComponent<Image>()->sprite.texture, SelfAds::instance->InterstialSprite.texture);

  ASSERT_TRUE(ads.IsInterstitialAdLoaded());
  for (int i = 0; i < 3; ++i) ads.ShowInterstitialAd();
  EXPECT_TRUE(full->activeSelf());
  EXPECT_FALSE(exit->activeSelf());  // the copy is ready, the dialog stays shut
  EXPECT_EQ(copy->getComponent<Image>()->sprite.texture, SelfAds::instance->InterstialSprite.texture);
  ASSERT_TRUE(run.kit->input->tap("interstialClick"));
  EXPECT_EQ(run.opened(), std::vector<std::string>{kFeatureLink});
  EXPECT_FALSE(full->activeSelf());

  // The scene's own close control.
  ads.ShowInterstitialAd();
  ASSERT_TRUE(run.kit->input->tap("CloseFullPageAd"));
  EXPECT_FALSE(full->activeSelf());
  EXPECT_EQ(run.opened().size(), 1u);

  // The copy in the exit dialog opens the same page and shuts the dialog.
  ASSERT_TRUE(run.kit->input->tap("_ExitPanel"));
  ASSERT_TRUE(run.kit->world.runUntil([&] { return exit->activeSelf(); }, 2.0));
  ASSERT_TRUE(run.kit->input->tap("FullPageAdExit"));
  EXPECT_EQ(run.opened(), (std::vector<std::string>{kFeatureLink, kFeatureLink}));
  EXPECT_FALSE(exit->activeSelf());

  // A scene without house adverts after it: the fall-back has nothing to show on.
  run.kit->loadScene("0Loading");
  run.kit->world.step();
  EXPECT_TRUE(ads.IsInterstitialAdLoaded());
  ads.ShowInterstitialAd();
  run.kit->world.step();
  EXPECT_FALSE(run.object("interstialClick"));
  EXPECT_FALSE(run.kit->ads->isShowing());
}

TEST(HouseAdverts, AStoreLinkIsOpenedOnlyWhenItIsHttps) {
  struct Case {
    const char* link;
    bool opened;
  } cases[] = {{"https://play.example/dune", true},
               {"http://play.example/dune", false},
               {"javascript:alert(1)//", false},
               {"file:///etc/passwd#", false},
               {"https://play.example/a b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ServedRun run(c.link);
    run.garage();
    LogCapture log;
    ASSERT_TRUE(run.kit->input->tap("bannerClick"));
    EXPECT_EQ(run.opened().size(), c.opened ? 1u : 0u);
    EXPECT_EQ(log.contains(LogLevel::Warning, "skipped: only https pages are opened"), !c.opened);
  }
}

// The free-coins offer of the real garage, paid through drawn adverts the player closes.
TEST(GarageAdverts, FiveFreeCoinsAdvertsPay1000Then2000Then3000ThenAlways2000) {
  AdsKit kit(AdsMode::Local, true);
  kit.startRun();
  Settings::setString("nickname", "Tester");
  kit.loadScene("1Garage");
  kit.world.step();
  const int paid[] = {1000, 2000, 3000, 2000, 2000};
  const char* offers[] = {"GET 2K  Diamonds", "GET 3K  Diamonds", "GET 3K  Diamonds", "GET 2K  Diamonds", "GET 2K  Diamonds"};
  int coins = Settings::getInt("totalCoins");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(kit.world.runUntil([] { return AdsManager::instance->IsRewardedAdLoaded(); }, 10.0));
    ASSERT_TRUE(kit.input->tap("watchAdToMoreCoins"));
    ASSERT_TRUE(kit.closeAdvertWhenAllowed());
    kit.world.step(2);
    coins += paid[i];
    EXPECT_EQ(Settings::getInt("totalCoins"), coins);
    GameObject* offer = nullptr;
    kit.world.engine().forEachObject([&](GameObject& o) { if (!offer && o.name == "OfferText") offer = &o; });
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->getComponent<Text>()->text, offers[i]);
  }
}
