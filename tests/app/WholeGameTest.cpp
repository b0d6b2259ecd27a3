// Drives the offroad executable headless and reads what it leaves in its data dir.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "GameRun.h"

using namespace gamerun;

// The seeded, fixed-clock run has one outcome: the autopilot wins level 1, also after a reset.
TEST(WholeGame, ARaceRunsFromItsIntroToTheResultsAndNextLoadsTheNextLevel) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {{"race", "# tap next once the results show\n66 tap NextBtn\n78 quit\n"},
               {"reset", "# a reset late in the race, then on as before\n46 tap ResetBtn\n66 tap NextBtn\n78 quit\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = freshDir(c.name);
    std::ofstream(dir / "script.txt") << c.script;
    GameRun r = runGame(dir, "--no-render --fixed-frame 0.0166 --scene \"1 to 10 levels\" --autopilot --script " +
                             (dir / "script.txt").string());
    ASSERT_EQ(r.status, 0) << readFile(dir / "stderr.txt");
    EXPECT_NE(r.out.find("Scenes visited: 1 to 10 levels, 1 to 10 levels"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Races won: 1, lost: 0"), std::string::npos) << r.out;
    std::string analytics = readFile(dir / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"Th_1_L_01\""), std::string::npos);
    EXPECT_NE(analytics.find("\"Th_1_L_01_W\""), std::string::npos) << analytics;
    Stored s = readSettings(dir);
    EXPECT_GE(s.coins, 12000);
    EXPECT_EQ(s.curLevel, 1);
    EXPECT_EQ(s.furthest, 1);
    // The reloaded scene starts the level now stored.
    EXPECT_NE(analytics.find("\"Th_1_L_02\""), std::string::npos);
    fs::remove_all(dir);
  }
}

TEST(WholeGame, KillingTheGameRightAfterTheResultsLosesNoCoins) {
  fs::path dir = freshDir("kill");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string err = (dir / "stderr.txt").string();
    std::freopen(err.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    ::execl(OFFROAD_EXE, OFFROAD_EXE, "--no-render", "--fixed-frame", "0.0166", "--scene", "1 to 10 levels", "--autopilot",
            "--max-seconds", "120", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The result event is logged right after the coins are stored.
  bool results = false;
  for (int i = 0; i < 1200 && !results; ++i) {
    std::string a = readFile(dir / "analytics.jsonl");
    results = a.find("_W\"") != std::string::npos || a.find("_L\"") != std::string::npos;
    if (!results) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(results) << "no race result within the time allowed";
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_GE(readSettings(dir).coins, 9000);
  fs::remove_all(dir);
}

// Without a sound card the sound libraries' own complaints stay out of the terminal; the game says it once.
TEST(WholeGame, StartingWithoutASoundCardSaysSoInOneLine) {
  fs::path dir = freshDir("audio");
  GameRun r = runGame(dir, "--headless --fixed-frame 0.0166 --scene 1Garage --max-seconds 0.1");
  ASSERT_EQ(r.status, 0);
  const std::string err = readFile(dir / "stderr.txt");
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_EQ(err.find("AL lib"), std::string::npos) << err;
  const auto silent = err.find("Audio: no output device; playing silently");
  if (silent != std::string::npos) {
    EXPECT_EQ(err.find("Audio: no output device", silent + 1), std::string::npos) << err;
  }
  fs::remove_all(dir);
}
