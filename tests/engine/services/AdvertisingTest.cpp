// The local advertising service and its drawn advert: loading in real time, one advert at a time,
// the rewarded countdown, completions the frame after the close, and a cover the game cannot
// reach through.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/services/AdvertOverlay.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

using namespace engine;

TEST(LocalAdverts, LoadInRealTimeAfterInitialiseAndAgainAfterEachClose) {
  TestWorld w(0.1);
  LogCapture log;
  LocalAdvertisingService ads;
  ads.setFillDelay(AdKind::Interstitial, 1.0);
  ads.setFillDelay(AdKind::Rewarded, 3.0);
  EXPECT_TRUE(ads.mayShowAdverts());
  EXPECT_FALSE(ads.isInterstitialReady());  // nothing loads before initialise
  ads.initialize();
  EXPECT_FALSE(ads.isInterstitialReady());

  // Real time, so a paused game still loads.
  Time::setTimeScale(0.0f);
  w.run(0.8);
  EXPECT_FALSE(ads.isInterstitialReady());
  w.run(0.4);
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_FALSE(ads.isRewardedReady());
  w.run(2.0);
  EXPECT_TRUE(ads.isRewardedReady());
  Time::setTimeScale(1.0f);

  int interstitialClosed = 0;
  ads.showInterstitial([&] { ++interstitialClosed; });
  EXPECT_EQ(ads.showingKind(), AdKind::Interstitial);
  EXPECT_FALSE(ads.isInterstitialReady());  // used up
  // One advert at a time: a second show while one is up is refused and never calls back.
  bool stray = false;
  ads.showRewarded([&](bool) { stray = true; });
  EXPECT_TRUE(log.contains(LogLevel::Warning, "already on screen"));
  EXPECT_TRUE(ads.isRewardedReady());

  // An advert left up for a long time loads no next one of its kind until it has closed.
  w.run(5.0);
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_TRUE(ads.close());
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FALSE(ads.close());  // nothing on screen: logged, refused
  w.run(0.9);
  EXPECT_FALSE(ads.isInterstitialReady());
  w.run(0.2);
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_EQ(interstitialClosed, 0);  // completions come from a later frame's update, not on their own
  ads.update();
  EXPECT_EQ(interstitialClosed, 1);
  ads.update();
  EXPECT_EQ(interstitialClosed, 1);

  ads.showAppOpen();
  EXPECT_EQ(ads.showingKind(), AdKind::AppOpen);
  EXPECT_TRUE(ads.close());
  EXPECT_FALSE(stray);

  for (const char* line : {"Ads: initialize (local)", "Ads: show interstitial", "Ads: interstitial closed",
                           "Ads: show app-open", "Ads: close with no advert on screen"})
    EXPECT_TRUE(log.contains(line)) << line;
}

TEST(LocalAdverts, RewardedCloseComesAfterItsCountdownAndItsCompletionRunsOnceTheFrameAfter) {
  TestWorld w(0.1);
  LogCapture log;
  LocalAdvertisingService ads;
  ads.initialize();
  ads.setReady(AdKind::Rewarded, true);
  std::vector<bool> closed;
  std::vector<unsigned long> frames;
  auto record = [&](bool completed) {
    closed.push_back(completed);
    frames.push_back(Time::frameCount());
  };

  struct Case {
    double closeAt;  // seconds after the show
    bool completed;
  } cases[] = {{5.3, false}, {15.3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeAt);
    closed.clear();
    frames.clear();
    ads.setReady(AdKind::Rewarded, true);
    ads.showRewarded(record);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_GT(ads.secondsUntilClosable(), 4.9);
    // Paused game or not, the countdown runs in real time.
    Time::setTimeScale(0.0f);
    w.run(4.9);
    EXPECT_FALSE(ads.canClose());
    EXPECT_FALSE(ads.close());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "countdown left"));
    w.run(c.closeAt - 4.9);
    Time::setTimeScale(1.0f);
    ASSERT_TRUE(ads.canClose());
    const unsigned long closedIn = Time::frameCount();
    EXPECT_TRUE(ads.close());
    ads.update();
    EXPECT_TRUE(closed.empty());  // not in the frame of the close
    w.step();
    ads.update();
    w.step();
    ads.update();
    EXPECT_EQ(closed, std::vector<bool>{c.completed});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], closedIn + 1);
  }
  EXPECT_TRUE(log.contains("Ads: rewarded closed (cut short)"));
  EXPECT_TRUE(log.contains("Ads: rewarded closed (completed)"));

  // A completion that shows the next advert gets its own completion; a throwing one is logged.
  int second = 0;
  ads.setReady(AdKind::Rewarded, true);
  ads.setReady(AdKind::Interstitial, true);
  ads.setRewardedTiming(0.0, 0.0);
  ads.showRewarded([&](bool) {
    ads.showInterstitial([&] { ++second; });
    throw std::runtime_error("payout failed");
  });
  EXPECT_TRUE(ads.close());
  w.step();
  EXPECT_NO_THROW(ads.update());
  EXPECT_TRUE(log.contains(LogLevel::Error, "payout failed"));
  EXPECT_EQ(ads.showingKind(), AdKind::Interstitial);
  EXPECT_TRUE(ads.close());
  w.step();
  ads.update();
  EXPECT_EQ(second, 1);

  ads.setFillDelay(AdKind::AppOpen, -1);
  ads.setFillDelay(AdKind::AppOpen, std::nan(""));
  ads.setRewardedTiming(-1, 3);
  EXPECT_EQ(log.count("fill delay"), 2);
  EXPECT_TRUE(log.contains("rewarded timing"));
  EXPECT_DOUBLE_EQ(ads.fillDelay(AdKind::AppOpen), 2.0);
}

TEST(LocalAdverts, ModeOffIsNeverReady) {
  double now = 0;
  LocalAdvertisingService ads(AdsMode::Off, [&] { return now; });
  ads.initialize();
  ads.setReady(AdKind::Interstitial, true);
  now = 1e6;
  EXPECT_FALSE(ads.mayShowAdverts());
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_FALSE(ads.isRewardedReady());
  EXPECT_FALSE(ads.isReady(AdKind::AppOpen));
  bool called = false;
  ads.showRewarded([&](bool) { called = true; });
  ads.showInterstitial([&] { called = true; });
  ads.showAppOpen();
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FALSE(called);
  EXPECT_EQ(parseAdsMode("off"), AdsMode::Off);
  EXPECT_EQ(parseAdsMode("local"), AdsMode::Local);
  EXPECT_FALSE(parseAdsMode("admob"));
}

namespace {
// A game screen under the advert: a full-screen button on a canvas, an input module, the UI and
// the overlay, with the local service installed.
struct AdvertWorld {
  TestWorld world{0.1};
  InputSystem* input = nullptr;
  AdvertOverlay* overlay = nullptr;
  LocalAdvertisingService* ads = nullptr;
  int gameClicks = 0;

  AdvertWorld() {
    Screen::setSize(1920, 1080);
    Services::setAdvertising(std::make_unique<LocalAdvertisingService>());
    ads = dynamic_cast<LocalAdvertisingService*>(&Services::advertising());
    input = &world.engine().addModule(std::make_unique<InputSystem>());
    overlay = &world.engine().addModule(std::make_unique<AdvertOverlay>());
    world.engine().addModule(std::make_unique<UISystem>());
    world.load([this] {
      GameObject& root = createObject("GameCanvas");
      root.addComponent<Canvas>()->sortOrder = 100;
      root.addComponent<UIRect>()->stretch();
      GameObject& b = createObject("PauseBtn", &root.transform());
      b.addComponent<UIRect>()->stretch();
      auto* img = b.addComponent<Image>();
      auto* button = b.addComponent<Button>();
      button->targetGraphic = Ref<Graphic>(img);
      button->onClick.addListener([this] { ++gameClicks; });
    });
    ads->initialize();
  }
  ~AdvertWorld() {
    Services::reset();
    Screen::setSize(1280, 720);
  }
  void click(Vec2 at) {
    input->injectMouseMove(at);
    input->injectMouseButton(0, true);
    world.step();
    input->injectMouseButton(0, false);
    world.step();
  }
  Button* closeButton() { return Button::findActiveByName("AdCloseBtn"); }
};
}  // namespace

TEST(AdvertOverlay, CoversEveryCanvasAndTheGameGetsNoInputUntilItCloses) {
  AdvertWorld a;
  LogCapture log;
  a.click({960, 540});
  ASSERT_EQ(a.gameClicks, 1);

  a.ads->setReady(AdKind::Interstitial, true);
  int closed = 0;
  a.ads->showInterstitial([&] { ++closed; });
  // Up at once, in the same frame as the show, above every canvas.
  ASSERT_TRUE(a.overlay->cover());
  const Canvas* cover = a.overlay->cover()->getComponent<Canvas>();
  for (const Canvas* c : Canvas::live()) {
    if (c == cover) continue;
    EXPECT_LT(c->sortOrder, cover->sortOrder);
  }
  auto* label = a.overlay->cover()->transform().find("AdLabel");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->gameObject().getComponent<Text>()->text, "Advertisement");
  std::vector<OverlayQuad> quads;
  UISystem::current()->draw(quads);
  const auto picture = a.overlay->picture(AdKind::Interstitial);
  EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [&](const OverlayQuad& q) { return q.texture == picture; }));

  // Presses, taps, keys and axes of the game go nowhere.
  a.click({960, 540});
  EXPECT_FALSE(a.input->tap("PauseBtn"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "PauseBtn lies under a modal canvas"));
  a.input->injectKey(Key::W, true);
  Input::setAxisOverride("Vertical", 1.0f);
  a.world.step();
  EXPECT_FALSE(Input::getKey(Key::W));
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(a.gameClicks, 1);

  // A scene load under the advert leaves it up.
  a.world.load([] { createObject("NextScene"); }, "Next", 91);
  ASSERT_TRUE(a.overlay->cover());

  // The close control is there at once for an interstitial; a real click on it closes it.
  ASSERT_TRUE(a.closeButton());
  const Rect r = a.closeButton()->getComponent<UIRect>()->screenRect();
  a.click(r.center());
  EXPECT_FALSE(a.ads->isShowing());
  EXPECT_FALSE(a.overlay->cover());
  EXPECT_EQ(closed, 0);
  a.world.step();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Input::getKey(Key::W));
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  Input::clearAxisOverride("Vertical");
}

TEST(AdvertOverlay, RewardedCloseControlAppearsAfterItsCountdownAndTheCompletionComesTheFrameAfter) {
  AdvertWorld a;
  a.ads->setReady(AdKind::Rewarded, true);
  std::vector<std::pair<bool, unsigned long>> closed;
  a.ads->showRewarded([&](bool completed) { closed.emplace_back(completed, Time::frameCount()); });
  a.world.step();
  auto countdown = [&] {
    return a.overlay->cover()->transform().find("AdCountdown")->gameObject().getComponent<Text>()->text;
  };
  EXPECT_EQ(countdown(), "Close in 5");
  EXPECT_FALSE(a.closeButton());
  EXPECT_FALSE(a.input->tap("AdCloseBtn"));
  a.world.run(4.0);
  EXPECT_EQ(countdown(), "Close in 1");
  EXPECT_FALSE(a.closeButton());
  a.world.run(1.1);
  ASSERT_TRUE(a.closeButton());
  EXPECT_EQ(countdown(), "Ends in 10");

  ASSERT_TRUE(a.input->tap("AdCloseBtn"));
  const unsigned long tappedIn = Time::frameCount();
  EXPECT_TRUE(closed.empty());
  a.world.step(3);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_FALSE(closed[0].first);  // cut short
  EXPECT_EQ(closed[0].second, tappedIn + 1);
  EXPECT_FALSE(a.overlay->cover());

  // The next rewarded advert loads a short while after the close.
  EXPECT_FALSE(a.ads->isRewardedReady());
  a.world.run(2.1);
  EXPECT_TRUE(a.ads->isRewardedReady());
}

TEST(AdvertOverlay, PicturesAreOurOwnAndDifferByKind) {
  const auto a = makeAdvertPicture(AdKind::Interstitial, 96, 54);
  const auto b = makeAdvertPicture(AdKind::Rewarded, 96, 54);
  ASSERT_EQ(a->width(), 96);
  ASSERT_EQ(a->height(), 54);
  EXPECT_NE(a->pixels(), b->pixels());
  // Sky above, sand below: the top row is bluer than the bottom one.
  const Vec4 top = a->getPixel(10, 50), bottom = a->getPixel(10, 3);
  EXPECT_GT(top.b, bottom.b);
  EXPECT_GT(bottom.r, bottom.b);
}
