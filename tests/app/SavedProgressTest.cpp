// The game and its data dir under faults: a bad command line, a locked store, two games at once.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/core/StoreFaults.h"

using namespace gamerun;

TEST(SavedProgress, ABadCommandLineStopsTheGameWithExitCode2) {
  fs::path dir = freshDir("badargs");
  struct Row {
    std::string args;
    const char* says;
  };
  for (const Row& row : {Row{"--no-render --fixed-frame nan", "--fixed-frame takes a step"},
                         Row{"--no-render --script " + dir.string(), "is not a file"},
                         Row{"--no-render --scene", "--scene needs a value before --data-dir"}}) {
    GameRun r = runGame(dir, row.args);
    EXPECT_EQ(exitCode(r.status), 2) << row.args;
    EXPECT_NE(readFile(dir / "stderr.txt").find(row.says), std::string::npos) << readFile(dir / "stderr.txt");
  }
  fs::remove_all(dir);
}

TEST(SavedProgress, ASettingsFileLockedForEightSecondsDuringTheStartIsKept) {
  fs::path dir = freshDir("locked");
  engine::Settings::open(dir / "settings.db");
  engine::Settings::setInt("totalCoins", 5000);
  engine::Settings::close();
  pid_t locker = storefaults::holdLocked(dir / "settings.db", 8000);
  GameRun r = runGame(dir, "--no-render --fixed-frame 0.0166 --scene 1Garage --max-seconds 2");
  ::waitpid(locker, nullptr, 0);
  const std::string err = readFile(dir / "stderr.txt");
  ASSERT_EQ(exitCode(r.status), 0) << err;
  EXPECT_NE(err.find("is locked by another process; waiting"), std::string::npos) << err;
  EXPECT_NE(err.find("was freed after"), std::string::npos) << err;
  // The game had the coins while it ran, and they are there at the next start.
  EXPECT_NE(r.out.find("Coins: 5000"), std::string::npos) << r.out;
  EXPECT_FALSE(movedAside(dir));
  EXPECT_EQ(readSettings(dir).coins, 5000);
  fs::remove_all(dir);
}

TEST(SavedProgress, OfTwoGamesStartedTogetherOnOneDataDirTheSecondRefusesAndNoRewardIsLost) {
  fs::path dir = freshDir("twogames");
  const std::vector<std::string> race = {OFFROAD_EXE, "--no-render", "--fixed-frame", "0.0166", "--scene", "1 to 10 levels",
                                         "--autopilot", "--max-seconds", "56", "--data-dir", dir.string()};
  pid_t games[2];
  for (int i = 0; i < 2; ++i)
    games[i] = spawn(race, dir / ("out" + std::to_string(i)), dir / ("err" + std::to_string(i)));
  int codes[2];
  for (int i = 0; i < 2; ++i) {
    int status = 0;
    ::waitpid(games[i], &status, 0);
    codes[i] = exitCode(status);
  }
  ASSERT_EQ(codes[0] + codes[1], 1) << "one game races (0), the other refuses (1): " << codes[0] << ", " << codes[1];
  const int raced = codes[0] == 0 ? 0 : 1;
  const std::string refusal = readFile(dir / ("err" + std::to_string(1 - raced)));
  EXPECT_NE(refusal.find("another game (process " + std::to_string(games[raced]) + ") is running on the data dir"),
            std::string::npos)
      << refusal;
  const std::string out = readFile(dir / ("out" + std::to_string(raced)));
  const size_t at = out.find("Coins: ");
  ASSERT_NE(at, std::string::npos) << out;
  const int coins = std::stoi(out.substr(at + 7));
  EXPECT_GE(coins, 9000) << "the race paid its reward";
  EXPECT_EQ(readSettings(dir).coins, coins);
  fs::remove_all(dir);
}
