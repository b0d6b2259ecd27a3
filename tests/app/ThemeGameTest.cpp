// Every theme and the stunt map played from the garage in whole games: the map and level screens
// load the theme's scene, the autopilot races its level to the results, and home leads back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameRun.h"

using namespace gamerun;

namespace {
struct Case {
  const char* name;
  const char* choose;  // taps on the map and level screens
  const char* furthestKey;
  int furthest;
  const char* scene;   // as the game reports it
  const char* event;   // the race-start analytics name
};

// The advert that may follow the level's choice is closed as soon as it can be, and home taken from
// the results whenever they show; taps before either finds no such button and are ignored.
std::string closeTheAdvertAndGoHome(int from, int to) {
  std::ostringstream s;
  for (int t = 4; t <= 20; ++t) s << t << " tap AdCloseBtn\n";
  for (int t = from; t <= to; t += 2) s << t << " tap HomeBtn\n";
  return s.str();
}
}  // namespace

TEST(ThemeGame, EachThemeAndTheStuntMapRaceFromTheGarageToTheResultsAndBack) {
  const Case cases[] = {
      {"theme2", "1 tap OpenMapSelection\n2 tap OnThemeSelection1\n3 tap OnPlay0\n", "Theme1FLevel", 0, "11 to 20 levels", "Th_2_L_01"},
      {"theme3", "1 tap OpenMapSelection\n2 tap OnThemeSelection2\n3 tap OnPlay4\n", "Theme2FLevel", 4, "21 to 30 levels", "Th_3_L_05"},
      {"theme4", "1 tap OpenMapSelection\n2 tap OnThemeSelection3\n3 tap OnPlay9\n", "Theme3FLevel", 9, "31 to 40 levels", "Th_4_L_10"},
      {"stunt", "1 tap OpenMapSelection\n2 tap StundMapSelect\n", "Theme0FLevel", 0, "Stunt Map", "Th_1_L_01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = freshDir(std::string("theme-") + c.name);
    engine::Settings::open(dir / "settings.db");
    engine::Settings::setInt("NewComer", 1);
    engine::Settings::setInt(c.furthestKey, c.furthest);
    engine::Settings::close();
    std::ofstream(dir / "script.txt") << c.choose << closeTheAdvertAndGoHome(30, 140) << "150 quit\n";
    GameRun r = runGame(dir, "--no-render --fixed-frame 0.0166 --scene 1Garage --autopilot --script " +
                             (dir / "script.txt").string());
    ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
    EXPECT_NE(r.out.find(std::string("Scenes visited: 1Garage, ") + c.scene + ", 1Garage\n"), std::string::npos) << r.out;
    const bool oneResult = r.out.find("Races won: 1, lost: 0") != std::string::npos ||
                           r.out.find("Races won: 0, lost: 1") != std::string::npos;
    EXPECT_TRUE(oneResult) << r.out;
    const std::string analytics = readFile(dir / "analytics.jsonl");
    EXPECT_NE(analytics.find(std::string("\"") + c.event + "\""), std::string::npos) << analytics;
    fs::remove_all(dir);
  }
}
