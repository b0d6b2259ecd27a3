/*
 * Runs the loading screen on small scenes built by hand and checks where it leads, what it stores
 * and how its bar climbs. LoaderScene supplies the labels, the bar and the loader, and each scene
 * test builds it inside the world's load call, so its pointers are set only after that. The build
 * index given there decides the start: at 2 the load begins by itself, at 0 it waits for
 * StartGame. Time passes only by stepping the world at 60 frames a second. The last tests call the
 * text and bar helpers directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GameLoader.h"
#include "frontend/ProgressBarLoad.h"

using namespace engine;

namespace {
struct LoaderScene {
  GameLoader* loader = nullptr;
  Text* percent = nullptr;
  Image* bar = nullptr;
  Text* version = nullptr;
  Text* date = nullptr;
  Text* clock = nullptr;
  void build() {
    auto& o = createObject("Loader");
    auto text = [&](const char* n) { return createObject(n, &o.transform()).addComponent<Text>(); };
    percent = text("Percent");
    version = text("Version");
    date = text("Date");
    clock = text("Clock");
    bar = createObject("Bar", &o.transform()).addComponent<Image>();
    loader = o.addComponent<GameLoader>();
    loader->loaderText = Ref<Text>(percent);
    loader->loaderImage = {Ref<Image>(bar)};
    loader->versionText = Ref<Text>(version);
    loader->dateText = Ref<Text>(date);
    loader->timeText = Ref<Text>(clock);
  }
};
}  // namespace

TEST(Loader, FirstStartMarksTheRunAndGoesToTheDemoLaterStartsToTheGarage) {
  struct Case {
    bool returning;
    const char* scene;
    const char* line;
  };
  for (const Case& c : {Case{false, "DemoScene", "Demo Scene Called!"}, Case{true, "1Garage", "Garage Scene Called!"}}) {
    TestWorld w(1.0 / 60);
    SceneList::add(3, "DemoScene", [] { createObject("demo"); });
    SceneList::add(4, "1Garage", [] { createObject("garage"); });
    if (c.returning) {
      Settings::setInt("NewComer", 1);
      Settings::setInt("Theme0FLevel", 4);
    }
    LogCapture log;
    LoaderScene s;
    w.load([&] { s.build(); }, "0Loading", 2);
    w.step();
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_EQ(s.version->text, "Version " OFFROAD_VERSION);
    EXPECT_EQ(s.date->text.size(), 10u);
    EXPECT_EQ(s.clock->text.size(), 8u);
    // The default of -1 tells a stored 0 from a missing key: a first start must write 0, a later
    // one must leave the 4 alone.
    EXPECT_EQ(Settings::getInt("Theme0FLevel", -1), c.returning ? 4 : 0);
    if (!c.returning) {
      EXPECT_EQ(Settings::getInt("NewComer", 0), 1);
      EXPECT_EQ(Settings::getInt("FinalTheme", 0), 2);
      EXPECT_TRUE(Settings::hasKey("Theme1FLevel") && Settings::hasKey("Theme2FLevel"));
    }
    // Six seconds leave room for the bar, which needs about four.
    ASSERT_TRUE(w.runUntil([&] { return SceneManager::activeScene().name == c.scene; }, 6.0));
  }
}

TEST(Loader, AtBuildIndexZeroItWaitsForItsButton) {
  TestWorld w(1.0 / 60);
  SceneList::add(4, "1Garage", [] {});
  Settings::setInt("NewComer", 1);
  LoaderScene s;
  w.load([&] { s.build(); }, "0Loading", 0);
  // Longer than a whole climb of the bar, so a load that began by itself would have left this
  // scene already.
  w.run(6.0);
  EXPECT_EQ(SceneManager::activeScene().name, "0Loading");
  EXPECT_FALSE(s.version->text.empty());
  s.loader->StartGame();
  EXPECT_TRUE(w.runUntil([&] { return SceneManager::activeScene().name == "1Garage"; }, 6.0));
}

TEST(ProgressBarLoad, ClimbsEvenlyForAboutFourSecondsEvenWhenTheSceneIsReady) {
  TestWorld w(1.0 / 60);
  SceneList::add(4, "1Garage", [] {});
  Settings::setInt("NewComer", 1);
  LoaderScene s;
  w.load([&] { s.build(); }, "0Loading", 2);
  std::vector<int> shown;
  double doneAt = -1;
  // Bounded by 8 s; if the garage never comes, doneAt stays -1 and the check after the loop fails.
  while (w.engine().realtime() < 8.0 && doneAt < 0) {
    w.step();
    if (SceneManager::activeScene().name == "1Garage") {
      doneAt = w.engine().realtime();
      break;
    }
    std::string t = s.percent->text;
    if (t.empty()) continue;  // the load starts after its 0.1 s wait
    ASSERT_GE(t.size(), 3u);
    ASSERT_EQ(t.substr(t.size() - 2), " %");
    // The conversion stops at the space, so "37 %" gives 37.
    shown.push_back(std::stoi(t));
    // The text is rounded to whole percents and may be half a percent, 0.005, off the bar; the
    // rest is room for float error.
    EXPECT_NEAR(s.bar->fillAmount(), shown.back() / 100.0f, 0.006f);
  }
  ASSERT_GT(doneAt, 0);
  // The 0.1 s wait and 100 % at 25 % a second make about 4.1 s.
  EXPECT_GT(doneAt, 4.0);
  EXPECT_LT(doneAt, 4.4);
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LE(shown[i] - shown[i - 1], 1);  // 25 % a second at 60 frames a second
  }
  EXPECT_EQ(shown.back(), 100);
}

TEST(ProgressBarLoad, PercentTextAndFullBar) {
  struct Case {
    float shown;
    const char* text;
  };
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to the even number,
  // 12 and 38.
  for (const Case& c : {Case{0.125f, "12 %"}, Case{0.375f, "38 %"}, Case{0.5f, "50 %"}, Case{1.0f, "100 %"}, Case{0.0f, "0 %"}})
    EXPECT_EQ(percentText(c.shown), c.text) << c.shown;
  EXPECT_TRUE(barIsFull(1.0f));
  // A sum of small float steps can end just short of 1, so a hair less still counts as full.
  EXPECT_TRUE(barIsFull(0.9999999f));
  EXPECT_FALSE(barIsFull(0.999f));
}

TEST(Loader, DateAndTimeForms) {
  EXPECT_EQ(GameLoader::dateTextOf(2025, 3, 1), "03/01/2025");
  EXPECT_EQ(GameLoader::timeTextOf(9, 5, 7), "09:05:07");
}
