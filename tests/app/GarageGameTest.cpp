// The garage in whole games of the offroad executable: reached from the first start, a level chosen
// on its screens, a setting kept across runs, and the loop back from a race.
#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"
#include "engine/services/DateTime.h"

using namespace gamerun;

namespace {
// Stores values in the data dir's settings before a run, as an earlier run would have.
void seed(const fs::path& dir, const std::function<void()>& writes) {
  engine::Settings::open(dir / "settings.db");
  writes();
  engine::Settings::close();
}

template <class T>
T stored(const fs::path& dir, const char* key, T def) {
  engine::Settings::open(dir / "settings.db");
  T v;
  if constexpr (std::is_same_v<T, float>) v = engine::Settings::getFloat(key, def);
  else v = engine::Settings::getInt(key, def);
  engine::Settings::close();
  return v;
}

GameRun runScript(const fs::path& dir, const std::string& script, const std::string& args = "--scene 1Garage") {
  std::ofstream(dir / "script.txt") << script;
  return runGame(dir, "--no-render --fixed-frame 0.0166 " + args + " --script " + (dir / "script.txt").string());
}

// A player who has been here before: named, and with today's daily reward taken.
void returningPlayer() {
  engine::Settings::setInt("NewComer", 1);
  engine::Settings::setString("nickname", "Ada");
  engine::Settings::setInt("LastReward", 1);
  engine::Settings::setString("LastRewardTime", engine::DateTime::now().toRoundTrip());
}
}  // namespace

TEST(GarageGame, AFirstStartPassesTheBenchmarkTheLoaderAndTheDemoToTheGarage) {
  fs::path dir = freshDir("first");
  // The benchmark measures for about 7 s of the fixed clock and passes on 3 s later; the loader's bar
  // takes about 4 more.
  GameRun r = runScript(dir, demoScript(20) + "131 quit\n", "--autopilot");
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(r.out.find("Scenes visited: Benchmark, 0Loading, DemoScene, 1Garage"), std::string::npos) << r.out;
  EXPECT_EQ(stored(dir, "MissionCount", 0), 1);
  EXPECT_EQ(stored(dir, "NewComer", 0), 1);
  fs::remove_all(dir);
}

TEST(GarageGame, TheMapAndLevelScreensStartAnOpenLevelAndNotALockedOne) {
  fs::path dir = freshDir("level3");
  seed(dir, [] {
    returningPlayer();
    engine::Settings::setInt("Theme0FLevel", 2);
  });
  GameRun r = runScript(dir,
                        "1 tap OpenMapSelection\n2 tap OnThemeSelection0\n"
                        "3 tap OnPlay5\n"  // locked: nothing happens
                        "3.5 tap OnPlay2\n12 quit\n");
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(r.out.find("Scenes visited: 1Garage, 1 to 10 levels\n"), std::string::npos) << r.out;
  EXPECT_NE(readFile(dir / "analytics.jsonl").find("\"Th_1_L_03\""), std::string::npos);
  EXPECT_NE(readFile(dir / "stderr.txt").find("no active, interactable button 'OnPlay5'"), std::string::npos);
  EXPECT_EQ(stored(dir, "CurLevel", -1), 2);
  fs::remove_all(dir);
}

TEST(GarageGame, TheMusicSliderMovedToNothingStaysThereAfterARestart) {
  fs::path dir = freshDir("music");
  seed(dir, returningPlayer);
  // The music slider sits in the settings window's first row; drag it past its left end.
  GameRun r = runScript(dir, "1 tap OpenSettings\n2 swipe 900 250 560 250 0.3\n3 quit\n");
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_EQ(stored(dir, "Music", -1.0f), 0.0f);
  r = runScript(dir, "1 tap OpenSettings\n2 quit\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(stored(dir, "Music", -1.0f), 0.0f);
  EXPECT_EQ(stored(dir, "MissionCount", 0), 2);
  fs::remove_all(dir);
}

TEST(GarageGame, ARaceWonFromTheGarageComesHomeWithTheCoinsAndCountsTheVisit) {
  fs::path dir = freshDir("loop");
  seed(dir, [] {
    returningPlayer();
    engine::Settings::setInt("totalCoins", 500);
  });
  GameRun r = runScript(dir, "1 tap OpenMapSelection\n2 tap OnThemeSelection0\n3 tap OnPlay0\n62 tap HomeBtn\n70 quit\n",
                        "--scene 1Garage --autopilot");
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(r.out.find("Scenes visited: 1Garage, 1 to 10 levels, 1Garage\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Races won: 1, lost: 0"), std::string::npos) << r.out;
  EXPECT_NE(readFile(dir / "analytics.jsonl").find("\"Th_1_L_01_W\""), std::string::npos);
  EXPECT_GT(stored(dir, "totalCoins", 0), 10000);
  EXPECT_EQ(stored(dir, "MissionCount", 0), 2);
  fs::remove_all(dir);
}

TEST(GarageGame, ATruckBoughtIsOwnedAfterARestartAndRacesOnceEquipped) {
  fs::path dir = freshDir("buy");
  seed(dir, [] {
    returningPlayer();
    engine::Settings::setInt("totalCoins", 20000);
  });
  GameRun r = runScript(dir, "1 tap OpenTruckSelection\n2 tap ToggleRight\n2.5 tap OnUnlock\n3 quit\n");
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_EQ(stored(dir, "totalCoins", 0), 8000);
  EXPECT_EQ(stored(dir, "PlayerStatus1", 0), 1);
  EXPECT_NE(readFile(dir / "analytics.jsonl").find("\"Truck_2_Unlocked\""), std::string::npos);
  // The next run: equipping it is stored only because it is owned, and the race names it.
  r = runScript(dir,
                "1 tap OpenTruckSelection\n2 tap ToggleRight\n2.5 tap ConfirmButton\n3.5 tap OpenMapSelection\n"
                "4.5 tap OnThemeSelection0\n5.5 tap OnPlay0\n14 quit\n");
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_EQ(stored(dir, "STruck", -1), 1);
  EXPECT_EQ(stored(dir, "totalCoins", 0), 8000);
  EXPECT_NE(r.out.find("Scenes visited: 1Garage, 1 to 10 levels\n"), std::string::npos) << r.out;
  EXPECT_NE(readFile(dir / "analytics.jsonl").find("\"Truck_2_Sel\""), std::string::npos);
  fs::remove_all(dir);
}
