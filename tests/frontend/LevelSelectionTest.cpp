// The map and level screens on the real garage: the grid of a theme with its locks, the rewarded
// unlock, and starting a level or the stunt map through the loading bar.
#include <gtest/gtest.h>

#include "GarageKit.h"
#include "ads/RewardPayouts.h"
#include "benchmark/FPSCounter.h"
#include "common/Keys.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/LevelSelection.h"
#include "frontend/MapSelection.h"

using namespace engine;
using garagetest::GarageKit;

namespace {
// Opens the garage and goes map -> theme `theme`, as a player's taps do.
LevelSelection& showTheme(GarageKit& kit, int theme) {
  kit.openScreen("OpenMapSelection");
  EXPECT_TRUE(GarageKit::tap("OnThemeSelection" + std::to_string(theme)));
  kit.world.run(1.0);
  return *LevelSelection::instance;
}

Text& labelOf(const Ref<Button>& b) { return *b->transform().find("Text")->gameObject().getComponent<Text>(); }

// The grid as a player sees it: a number where a level is open, "LOCKED" where not, and which
// level offers the advert unlock.
void expectGrid(const LevelSelection::themeDetail& d, int furthest) {
  ASSERT_EQ(d.levelsBtnsArr.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const auto& b = d.levelsBtnsArr[static_cast<std::size_t>(i)];
    const bool open = i <= furthest;
    EXPECT_EQ(b->interactable(), open);
    EXPECT_EQ(labelOf(b).text, open ? std::to_string(i + 1) : "LOCKED");
    EXPECT_EQ(labelOf(b).fontSize, open ? 150 : 70);
    EXPECT_EQ(d.levelsUnlockBtnsArr[static_cast<std::size_t>(i)]->activeSelf(), i == furthest + 1);
  }
}
}  // namespace

TEST(LevelGrid, OpenLevelsShowTheirNumbersTheNextOffersAnUnlockTheRestAreLocked) {
  struct Case {
    int theme;
    int stored;  // -1: none stored
    int furthest;
    bool warned;
  } cases[] = {{1, 3, 3, false}, {0, 9, 9, false}, {3, -1, 0, false}, {2, 42, 9, true}, {0, -3, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    GarageKit kit;
    if (c.stored != -1) Settings::setInt(keys::themeFurthestLevel(c.theme), c.stored);
    LogCapture log;
    LevelSelection& ls = showTheme(kit, c.theme);
    EXPECT_EQ(Settings::getInt("CurTheme"), c.theme);
    EXPECT_EQ(ls.themeNo, c.theme);
    EXPECT_EQ(ls.furthestLevel(), c.furthest);
    EXPECT_EQ(ls.themeNameText->text, ls.levelssDetailArr[static_cast<std::size_t>(c.theme)].themeName);
    EXPECT_TRUE(log.contains("Selected Theme " + std::to_string(c.theme)));
    EXPECT_EQ(log.contains(LogLevel::Warning, "out of range"), c.warned);
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(ls.levelssDetailArr[static_cast<std::size_t>(t)].themeHolder->activeSelf(), t == c.theme) << t;
    expectGrid(ls.levelssDetailArr[static_cast<std::size_t>(c.theme)], c.furthest);
    // The furthest open level blinks between white and mid grey; the others stay white.
    float darkest = 1.0f;
    for (int f = 0; f < 130; ++f) {
      kit.world.step();
      const auto& btns = ls.levelssDetailArr[static_cast<std::size_t>(c.theme)].levelsBtnsArr;
      darkest = std::min(darkest, btns[static_cast<std::size_t>(c.furthest)]->image()->color.r);
      if (c.furthest > 0) {
        EXPECT_EQ(btns[0]->image()->color, Vec4(1.0f));
      }
    }
    EXPECT_LT(darkest, 0.55f);
  }
}

TEST(LevelGrid, ARewardedUnlockOpensTheNextLevelAndStopsAtTheLast) {
  GarageKit kit;
  kit.ads->rewardedReady = true;
  Settings::setInt("Theme2FLevel", 2);
  LevelSelection& ls = showTheme(kit, 2);
  const auto& d = ls.levelssDetailArr[2];
  ASSERT_TRUE(GarageKit::tap("UnlockLevelBtnListener"));
  kit.ads->closeRewarded();
  EXPECT_EQ(Settings::getInt("Theme2FLevel"), 3);
  expectGrid(d, 3);
  kit.world.step();
  EXPECT_EQ(d.levelsBtnsArr[2]->image()->color, Vec4(1.0f));  // the blink moved on
  EXPECT_LT(d.levelsBtnsArr[3]->image()->color.r, 1.0f);

  // The fourth theme rises only by this unlock; past its tenth level nothing opens or is stored.
  GarageKit kit2;
  Settings::setInt("Theme3FLevel", 8);
  LevelSelection& last = showTheme(kit2, 3);
  for (int i = 0; i < 3; ++i) {
    LogCapture log;
    EXPECT_TRUE(RewardPayouts::pay(RewardKind::UnlockLevel));
    EXPECT_EQ(log.contains(LogLevel::Warning, "no level after"), i > 0);
  }
  EXPECT_EQ(Settings::getInt("Theme3FLevel"), 9);
  expectGrid(last.levelssDetailArr[3], 9);
}

TEST(LevelStart, AnOpenLevelIsStoredShowsTheBarAndLoadsItsThemesScene) {
  struct Case {
    int theme;
    int level;
    const char* scene;  // as the scene list names it: loads match names without regard to case
    bool interstitial;
  } cases[] = {{1, 2, "11 to 20 levels", true}, {0, 0, "1 to 10 levels", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    GarageKit kit;
    kit.ads->interstitialReady = true;
    Settings::setInt(keys::themeFurthestLevel(c.theme), 3);
    LevelSelection& ls = showTheme(kit, c.theme);
    // A locked level's button cannot be pressed.
    EXPECT_FALSE(GarageKit::tap("OnPlay5"));
    EXPECT_FALSE(Settings::hasKey("CurLevel"));
    FPSCounter::countFps = true;
    ASSERT_TRUE(GarageKit::tap("OnPlay" + std::to_string(c.level)));
    EXPECT_FALSE(FPSCounter::countFps);  // the frame-rate watcher rests while the level loads
    EXPECT_EQ(Settings::getInt("CurLevel", -1), c.level);
    EXPECT_TRUE(ls.LoadingPanel->activeInHierarchy());
    EXPECT_EQ(kit.ads->interstitialsShown, c.interstitial ? 1 : 0);
    kit.world.run(3.9);
    EXPECT_EQ(SceneManager::activeScene().name, "1Garage");  // the bar climbs for about 4 s
    ASSERT_TRUE(kit.world.runUntil([&] { return SceneManager::activeScene().name == c.scene; }, 2.0));
  }
}

TEST(MapScreen, TheStuntMapLoadsBuildIndexSixAndAThemeOutsideTheMapIsRefused) {
  GarageKit kit;
  Settings::setInt("CurTheme", 2);
  Settings::setInt("CurLevel", 4);
  MenuManager& m = kit.openMainMenu();
  ASSERT_TRUE(GarageKit::tap("OpenMapSelection"));
  kit.world.run(1.0);
  auto* map = m.MapSelectionPanel->getComponent<MapSelection>();
  LogCapture log;
  for (int bad : {4, -1}) map->OnThemeSelection(bad);
  EXPECT_EQ(log.count("there is no theme"), 2);
  EXPECT_EQ(Settings::getInt("CurTheme"), 2);
  EXPECT_TRUE(m.MapSelectionPanel->activeSelf());
  ASSERT_TRUE(GarageKit::tap("StundMapSelect"));
  EXPECT_TRUE(m.LoadingPanel->activeSelf());
  ASSERT_TRUE(kit.world.runUntil([] { return SceneManager::activeScene().buildIndex == 6; }, 5.0));
  EXPECT_EQ(Settings::getInt("CurTheme"), 2);
  EXPECT_EQ(Settings::getInt("CurLevel"), 4);
}

TEST(MapScreen, AStoredThemeOutsideTheMapShowsTheFirstAndBackGoesToTheMap) {
  GarageKit kit;
  Settings::setInt("CurTheme", 7);
  MenuManager& m = kit.openMainMenu();
  LogCapture log;
  ASSERT_TRUE(GarageKit::tap("OpenLevelSelection"));
  kit.world.run(1.5);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "stored theme 7 does not exist"));
  EXPECT_EQ(LevelSelection::instance->themeNo, 0);
  EXPECT_TRUE(LevelSelection::instance->levelssDetailArr[0].themeHolder->activeSelf());
  ASSERT_TRUE(GarageKit::tap("OnBack"));
  kit.world.run(1.0);
  EXPECT_FALSE(m.LevelSelectionPanel->activeSelf());
  EXPECT_TRUE(m.MapSelectionPanel->activeSelf());
}
