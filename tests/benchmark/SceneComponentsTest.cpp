/*
 * Runs the scene-side benchmark components in small worlds: the one that acts on the stored tier,
 * the frame-rate watcher, the keeper of the screen and the loading text with its scene change.
 * Each is driven by fixed frames and seen through its callbacks, text, log or the engine's global
 * state. Watcher and QuotesScene build the scenes that several tests share. The frame-rate watcher
 * and the screen keeper have static state that outlives a world, so it is reset before and after
 * their tests.
 */
#include <gtest/gtest.h>

#include "BenchmarkKit.h"
#include "benchmark/BenchmarkEvaluator.h"
#include "benchmark/BenchmarkSceneManager.h"
#include "benchmark/FPSCounter.h"
#include "benchmark/KeepScreenAwake.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(BenchmarkEvaluator, FiresTheFirstPairOfTheStoredTierOnce) {
  struct Case {
    int stored;  // -1: no key
    std::vector<int> levels;  // -1: a pair without a tier
    ExecutionMode mode;
    std::vector<int> fired;
  };
  // Tier 2 fires pair 1 and not its equal at 2. A missing key counts as tier 0. Tier 5 matches
  // nothing, a pair without a tier is passed over, and an empty list is accepted.
  const std::vector<Case> cases{
      {2, {0, 2, 2}, ExecutionMode::OnWake, {1}},
      {-1, {1, 0}, ExecutionMode::OnWake, {1}},
      {5, {0, 1, 2}, ExecutionMode::OnWake, {}},
      {0, {-1, 0}, ExecutionMode::OnStart, {1}},
      {1, {}, ExecutionMode::OnWake, {}},
  };
  for (const Case& c : cases) {
    TestWorld w(1.0 / 60);
    if (c.stored >= 0) Settings::setInt("BenchmarkTier", c.stored);
    std::vector<int> fired;
    BenchmarkEvaluator* e = nullptr;
    w.load([&] {
      GameObject& o = createObject("Evaluator");
      // Switched off before the component is added, so that waking waits until the listeners are
      // in place.
      o.setActive(false);
      e = o.addComponent<BenchmarkEvaluator>();
      e->ExecutionMode = c.mode;
      for (std::size_t i = 0; i < c.levels.size(); ++i) {
        TierObjectListPair p;
        if (c.levels[i] >= 0) p.TargetTier = benchkit::tier(0, 1, c.levels[i]);
        p.OnTierSelected.addListener([&fired, i] { fired.push_back(static_cast<int>(i)); });
        e->TierObjectListPairs.push_back(std::move(p));
      }
    });
    w.step(2);
    EXPECT_TRUE(fired.empty());  // held switched off by the scene
    e->gameObject().setActive(true);
    // OnWake fires inside setActive itself, while OnStart needs a frame and has fired nothing yet.
    EXPECT_EQ(fired, c.mode == ExecutionMode::OnWake ? c.fired : std::vector<int>{}) << c.stored;
    w.step(3);
    // Switching the object off and on would show a component that fires at each activation.
    e->gameObject().setActive(false);
    e->gameObject().setActive(true);
    EXPECT_EQ(fired, c.fired) << c.stored;  // once per life, whatever the mode
  }
}

namespace {
// A scene with one frame-rate counter and its text. The counter's statics and the quality level
// are process-wide, so both are set before the scene loads and put back when it goes.
struct Watcher {
  TestWorld w{1.0 / 60};
  FPSCounter* counter = nullptr;
  Text* display = nullptr;
  explicit Watcher(int level) {
    FPSCounter::resetStatics();
    QualitySettings::setQualityLevel(level);
    w.load([&] {
      GameObject& o = createObject("FPS");
      display = o.addComponent<Text>();
      counter = o.addComponent<FPSCounter>();
      counter->fpsDisplay = Ref<Text>(display);
    });
  }
  ~Watcher() {
    FPSCounter::resetStatics();
    QualitySettings::setQualityLevel(2);
  }
  // One whole window at `fps` frames per second of game time: the fixed 1/60 s frames, scaled.
  void window(float fps) {
    // A frame then lasts 1/60 x 60/fps = 1/fps seconds of game time. For 30 fps the scale is 2 and
    // each frame counts as 1/30 s.
    w.engine().setTimeScale(60.0f / fps);
    // The counter writes its text when a window ends, so an emptied text that fills again marks
    // the end. The limit of 2000 frames stops the loop if none does.
    display->text.clear();
    for (int i = 0; i < 2000 && display->text.empty(); ++i) w.step();
  }
};
}  // namespace

TEST(FPSCounter, StepsDownAtOnceAndUpOnlyAfterTheRateHasStayedGood) {
  struct Case {
    int level;
    std::vector<float> windows;
    int after;
  };
  // Three good windows in a row raise the level to what the last one earns: from 0, the rates 60,
  // 45, 45 lead to 1, but 45, 45, 60 to 2. From 1, a window at 50 breaks the row. One window at 30
  // drops from 2 straight to 0 and starts the count again.
  const std::vector<Case> cases{
      {2, {30}, 0},           {0, {60, 45, 45}, 1}, {0, {45, 45, 60}, 2}, {0, {60, 60}, 0},
      {1, {60, 50, 60}, 1},   {2, {50}, 2},         {1, {60, 60, 60}, 2}, {1, {60, 60, 30, 60, 60}, 0},
  };
  for (const Case& c : cases) {
    Watcher s(c.level);
    LogCapture log;
    for (float fps : c.windows) s.window(fps);
    EXPECT_EQ(QualitySettings::getQualityLevel(), c.after) << c.level << " " << c.windows.size();
    EXPECT_EQ(FPSCounter::currentQualityLevel, c.after);
    EXPECT_EQ(Settings::hasKey("Quality"), false);  // nothing is stored
    if (c.after != c.level) {
      EXPECT_TRUE(log.contains("Switched to " + QualitySettings::names()[c.after] + " quality settings."));
    }
  }
}

TEST(FPSCounter, ShowsTheRateRoundedUp) {
  Watcher s(2);
  // The scale becomes 1.05 and a frame 0.0175 s, a rate between 57 and 58. The exact 30 below must
  // not be raised to 31.
  s.window(57.142857f);
  EXPECT_EQ(s.display->text, "FPS: 58");
  s.window(30);
  EXPECT_EQ(s.display->text, "FPS: 30");
}

TEST(FPSCounter, MeasuresGameTimeSoAPauseMeasuresNothingAndSlowMotionRaisesTheRate) {
  Watcher s(1);
  s.w.engine().setTimeScale(0.0f);
  // Ten seconds of real time, several windows long, in which no game time passes.
  s.w.step(600);
  EXPECT_EQ(s.display->text, "");
  // Slow motion at 0.4: a window lasts 5 s of real time and reads 2.5 times the frame rate.
  s.w.engine().setTimeScale(0.4f);
  // A window is 2 s of game time, here 300 frames, so 299 fall just short. The reading is 300 / 2
  // = 150; with the 600 paused frames it would be 450.
  s.w.step(299);
  EXPECT_EQ(s.display->text, "");
  s.w.step(2);
  EXPECT_EQ(s.display->text, "FPS: 150");  // frames of the pause are not counted
}

TEST(FPSCounter, ClearedFlagStopsEveryWatcherUntilOneStartsAgain) {
  Watcher s(2);
  s.w.step();  // the watcher has started
  // The flag is static, so clearing it reaches a watcher that is already running.
  FPSCounter::countFps = false;
  s.w.engine().setTimeScale(2.0f);  // 30 fps: would drop the level at once
  s.w.step(600);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
  // The next scene's watcher sets the flag when it starts.
  s.w.load([&] {
    GameObject& o = createObject("FPS");
    o.addComponent<FPSCounter>();
  });
  // The time scale of 2 is still in force after the load, so 200 frames cover more than three
  // windows at 30 fps, and the first of them drops the level.
  s.w.step(200);
  EXPECT_TRUE(FPSCounter::countFps);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
}

namespace {
// Keeps its state in an int owned by the test, so the test can read it after handing the object
// over to Screen. It is 1 while held and 0 once released.
struct FakeScreenSaver : ScreenSaver {
  int* holds;
  explicit FakeScreenSaver(int* h) : holds(h) {}
  bool inhibit(std::string_view) override {
    *holds = 1;
    return true;
  }
  void release() override { *holds = 0; }
  bool inhibited() const override { return *holds != 0; }
};
}  // namespace

TEST(KeepScreenAwake, FirstCopyHoldsTheScreenAwakeForTheWholeRunAndLaterCopiesGo) {
  // The value -1 stands for a screen saver that has not been touched, apart from held and
  // released.
  int holds = -1;
  Screen::setScreenSaver(std::make_unique<FakeScreenSaver>(&holds));
  KeepScreenAwake::resetStatics();
  {
    // The world ends with this block, before the statics are reset and the screen saver is taken
    // away.
    TestWorld w(1.0 / 60);
    auto scene = [] {
      createObject("KeepScreenAwake").addComponent<KeepScreenAwake>();
      createObject("Other");
    };
    w.load(scene, "First", 90);
    w.step();
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(holds, 1);
    // The second scene makes a copy of its own beside the kept one, so a count of one shows that
    // the newcomer went.
    w.load(scene, "Second", 91);
    w.step();
    int copies = 0;
    Engine::current().forEachObject([&](GameObject& o) { copies += o.name == "KeepScreenAwake"; });
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(KeepScreenAwake::hasInstance());
    EXPECT_EQ(holds, 1);
    // Quitting is what gives the screen back; the scene change above left it held.
    w.engine().notifyQuit();
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(holds, 0);
  }
  KeepScreenAwake::resetStatics();
  Screen::setScreenSaver(nullptr);
}

namespace {
// A loading screen with frames of 0.1 s. The loader scene is registered first, so that the manager
// has something to load, and the text starts as "unset" to show whether it was ever written.
struct QuotesScene {
  TestWorld w{0.1};
  BenchmarkSceneManager* manager = nullptr;
  Text* text = nullptr;
  explicit QuotesScene(std::vector<std::string> quotes) {
    SceneList::add(2, "0Loading", [] { createObject("Loader"); });
    w.load([&] {
      GameObject& o = createObject("Loading");
      text = o.addComponent<Text>();
      text->text = "unset";
      manager = o.addComponent<BenchmarkSceneManager>();
      manager->loadingQuotes = quotes;
      manager->loadingQuotesText = Ref<Text>(text);
    });
  }
  // The text at each second from now on.
  std::vector<std::string> seconds(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      // The text is read after the first of ten frames, so each sample falls early in its second
      // and not on the edge where the text changes.
      w.step();
      out.push_back(text->text);
      w.step(9);
    }
    return out;
  }
};
}  // namespace

TEST(BenchmarkSceneManager, EachQuoteGainsADotASecondAndTheLastRepeats) {
  LogCapture log;
  QuotesScene s({"A", "B"});
  // A quote has five states, bare and with one to four dots, so it lasts 5 s. The sixteenth sample
  // is the start of the fourth quote shown.
  EXPECT_EQ(s.seconds(16), (std::vector<std::string>{"A", "A.", "A..", "A...", "A....", "B", "B.", "B..", "B...",
                                                       "B....", "B", "B.", "B..", "B...", "B....", "B"}));
  std::vector<std::string> indices;
  for (const auto& l : log.lines())
    if (l.text.size() == 1 && std::isdigit(static_cast<unsigned char>(l.text[0]))) indices.push_back(l.text);
  // The manager logs the index of each quote as it begins, at 0, 5, 10 and 15 s; past the end the
  // index stays at the last.
  EXPECT_EQ(indices, (std::vector<std::string>{"0", "1", "1", "1"}));
}

TEST(BenchmarkSceneManager, DoneStopsTheQuoteAsItStandsAndLoadsTheLoaderThreeSecondsLater) {
  LogCapture log;
  QuotesScene s({"Mud first"});
  s.w.run(2.5);
  // After 2.5 s the quote has gained a dot at 1 s and another at 2 s.
  EXPECT_EQ(s.text->text, "Mud first..");
  s.manager->LoadNextScene();
  s.manager->LoadNextScene();  // a second call in the same frame starts nothing more
  // Just short of the three seconds: the scene must not have changed, and the text would have
  // gained more dots if its routine still ran.
  s.w.run(2.9);
  EXPECT_EQ(s.text->text, "Mud first..");
  EXPECT_EQ(SceneManager::activeScene().name, "Test Scene");
  s.w.run(0.3);
  EXPECT_EQ(log.count("Loading Scene...................."), 1);
  // The load is asked for in the steps above, and a few more frames let the new scene become
  // active.
  s.w.step(3);
  EXPECT_EQ(SceneManager::activeScene().name, "0Loading");
}

TEST(BenchmarkSceneManager, NoQuotesShowsNothingAndStillMovesOn) {
  QuotesScene s({});
  s.w.run(3.0);
  // With an empty list the text is never written, so the scene's own words stay.
  EXPECT_EQ(s.text->text, "unset");
  s.manager->LoadNextScene();
  s.w.run(3.5);
  EXPECT_EQ(SceneManager::activeScene().name, "0Loading");
}
