// A first start on a fresh data dir: the loader sends it to the demo, a script swipes the crate, taps
// open and gas, the autopilot races to the results, and next goes on to the garage.
#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"

using namespace gamerun;

TEST(FirstRun, TheDemoPlaysFromItsCrateToItsResultsAndOnToTheGarage) {
  fs::path dir = freshDir("firstrun");
  // The loader's bar takes about 4 s.
  std::ofstream(dir / "script.txt") << demoScript(4) << "115 quit\n";
  GameRun r = runGame(dir, "--no-render --fixed-frame 0.0166 --scene 0Loading --autopilot --script " +
                           (dir / "script.txt").string());
  ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
  EXPECT_NE(r.out.find("Scenes visited: 0Loading, DemoScene, 1Garage"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Races won: 1, lost: 0"), std::string::npos) << r.out;
  const std::string log = readFile(dir / "log.txt");
  for (const char* line : {"Demo Scene Called!", "Disable Take 01", "Disable Take 02", "Disable Take 03"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_NE(readFile(dir / "analytics.jsonl").find("\"Th_1_L_01_W\""), std::string::npos);

  engine::Settings::open(dir / "settings.db");
  EXPECT_EQ(engine::Settings::getInt("NewComer", 0), 1);
  EXPECT_EQ(engine::Settings::getInt("FinalTheme", 0), 2);
  EXPECT_EQ(engine::Settings::getInt("Theme0FLevel", -1), 1) << "the demo's win opens the second level";
  EXPECT_EQ(engine::Settings::getInt("Theme1FLevel", -1), 0);
  EXPECT_EQ(engine::Settings::getInt("Theme2FLevel", -1), 0);
  EXPECT_GT(engine::Settings::getInt("totalCoins", 0), 0);
  engine::Settings::close();
  fs::remove_all(dir);
}
