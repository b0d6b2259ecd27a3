// The game and its data dir under faults: a bad command line, a locked store, two games at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "GameRun.h"
#include "engine/core/StoreFaults.h"

using namespace gamerun;

TEST(SavedProgress, ABadCommandLineStopsTheGameWithExitCode2) {
  fs::path dir = freshDir("badargs");
  struct Row {
    std::string args;
    const char* says;
  };
  // runGame appends --data-dir to these arguments. That is why the last row can end in a bare
  // --scene: the next word the game reads is another option, not a value. The second row passes a
  // directory where a script file is expected.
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
  // Closed before the lock is taken, so that the test's own connection plays no part in the wait.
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
  // A file moved aside would mean that the locked store had been taken for a damaged one.
  EXPECT_FALSE(movedAside(dir));
  EXPECT_EQ(readSettings(dir).coins, 5000);
  fs::remove_all(dir);
}

TEST(SavedProgress, OfTwoGamesStartedTogetherOnOneDataDirTheSecondRefusesAndNoRewardIsLost) {
  fs::path dir = freshDir("twogames");
  // Both games get the same arguments and the same data dir. They are started with spawn because
  // runGame returns only when its game has ended, and these two have to overlap.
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
  // Either game may get the data dir first, so the sum accepts both orders. Two games that both
  // raced would give 0, and two that both refused would give 2.
  ASSERT_EQ(codes[0] + codes[1], 1) << "one game races (0), the other refuses (1): " << codes[0] << ", " << codes[1];
  const int raced = codes[0] == 0 ? 0 : 1;
  const std::string refusal = readFile(dir / ("err" + std::to_string(1 - raced)));
  // execv keeps the process id that fork returned, so the id in the message can be compared with
  // the one spawn gave back.
  EXPECT_NE(refusal.find("another game (process " + std::to_string(games[raced]) + ") is running on the data dir"),
            std::string::npos)
      << refusal;
  const std::string out = readFile(dir / ("out" + std::to_string(raced)));
  const size_t at = out.find("Coins: ");
  ASSERT_NE(at, std::string::npos) << out;
  // "Coins: " is 7 characters long, and stoi stops at the first character after the number.
  const int coins = std::stoi(out.substr(at + 7));
  EXPECT_GE(coins, 9000) << "the race paid its reward";
  // The store must hold just what the racing game reported at its end, so the refused game has
  // changed nothing there.
  EXPECT_EQ(readSettings(dir).coins, coins);
  fs::remove_all(dir);
}

namespace {
// The same three values as Stored, with a comparison added so that a state can be matched as a
// whole.
struct Progress {
  int curLevel, furthest, coins;
  bool operator==(const Progress&) const = default;
};

// The fourth level, as a player who won the first three left it.
void seedFourthLevel(const fs::path& dir) {
  // Levels count from 0, so 3 is the fourth. Every run below starts from this state, which
  // `before` repeats in the test: change both together.
  engine::Settings::open(dir / "settings.db");
  engine::Settings::transaction([] {
    engine::Settings::setInt("CurLevel", 3);
    engine::Settings::setInt("Theme0FLevel", 3);
    engine::Settings::setInt("totalCoins", 1000);
  });
  engine::Settings::close();
}

Progress progressIn(const fs::path& dir) {
  Stored s = readSettings(dir);
  return {s.curLevel, s.furthest, s.coins};
}
}  // namespace

TEST(SavedProgress, ASigkillAtEveryWriteOfARaceLeavesProgressAndCoinsConsistent) {
  const char* strace = "/usr/bin/strace";
  // Having the program is not enough, since a system may forbid tracing, so strace is first tried
  // on a trivial command.
  if (::access(strace, X_OK) != 0 || std::system("/usr/bin/strace -qq -o /dev/null true") != 0)
    GTEST_SKIP() << "strace cannot trace here";
  fs::path root = freshDir("killwrites");
  auto raceArgs = [](const fs::path& dir) {
    return std::vector<std::string>{OFFROAD_EXE, "--no-render", "--fixed-frame", "0.0166", "--scene", "1 to 10 levels",
                                    "--autopilot", "--max-seconds", "56", "--data-dir", dir.string()};
  };
  // A whole race, counting the game's writes.
  fs::path whole = root / "whole";
  fs::create_directories(whole);
  seedFourthLevel(whole);
  // -f follows the game's threads and child processes too, so writes made outside the main thread
  // are counted.
  std::vector<std::string> traced = {strace, "-f", "-qq", "-e", "trace=pwrite64", "-o", (whole / "trace.txt").string()};
  for (const auto& a : raceArgs(whole)) traced.push_back(a);
  int status = 0;
  ::waitpid(spawn(traced, whole / "out.txt", whole / "err.txt"), &status, 0);
  ASSERT_EQ(exitCode(status), 0) << readFile(whole / "err.txt");
  int writes = 0;
  for (std::istringstream lines(readFile(whole / "trace.txt")); lines;) {
    std::string line;
    std::getline(lines, line);
    // A call that strace splits in two is counted once, because its "resumed" line has no
    // "pwrite64(". The last pass reads an empty line and adds 0.
    writes += line.find("pwrite64(") != std::string::npos;
  }
  const Progress before{3, 3, 1000};
  const Progress after = progressIn(whole);
  ASSERT_GT(after.coins, before.coins) << "the race paid";
  ASSERT_GE(writes, 4);

  // The same race killed at its K-th write, for every K, a few at a time.
  const int batch = 6;
  // With 14 writes the batches are 1 to 6, 7 to 12 and 13 to 14. Each run has its own directory,
  // so the games in a batch do not meet on one data dir.
  for (int first = 1; first <= writes; first += batch) {
    std::vector<std::pair<int, pid_t>> runs;
    for (int k = first; k < first + batch && k <= writes; ++k) {
      fs::path dir = root / std::to_string(k);
      fs::create_directories(dir);
      seedFourthLevel(dir);
      // strace sends the signal when the game makes its k-th pwrite64 call, so the game gets no
      // chance to tidy up.
      std::vector<std::string> killed = {strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64",
                                         "-e", "inject=pwrite64:signal=SIGKILL:when=" + std::to_string(k)};
      for (const auto& a : raceArgs(dir)) killed.push_back(a);
      runs.emplace_back(k, spawn(killed, dir / "out.txt", dir / "err.txt"));
    }
    for (auto [k, pid] : runs) {
      SCOPED_TRACE("killed at write " + std::to_string(k) + " of " + std::to_string(writes));
      ::waitpid(pid, &status, 0);
      // The process waited for is strace, which ends itself with the signal that killed its
      // program. An ordinary exit here would mean that the race never reached write k.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      fs::path dir = root / std::to_string(k);
      const Progress p = progressIn(dir);
      EXPECT_GE(p.furthest, p.curLevel);
      // Progress and reward have to land together. A store with the next level open but still 1000
      // coins matches neither state and fails.
      EXPECT_TRUE(p == before || p == after)
          << "CurLevel " << p.curLevel << ", Theme0FLevel " << p.furthest << ", coins " << p.coins;
      EXPECT_FALSE(movedAside(dir));
    }
  }
  fs::remove_all(root);
}
