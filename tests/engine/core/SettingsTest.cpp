/*
 * Checks a typed key/value store kept in a SQLite file: defaults, reads of the wrong type,
 * persistence, transactions and rows that do not fit. A test that needs values to outlast a world
 * gives TestWorld a directory, lets that world end, and opens a second one on the same directory.
 * The crash tests fork a child that opens the store itself, writes and dies by SIGKILL, so no
 * destructor or exit handler can finish a pending write; the parent then reads the file. Directory
 * names carry the process id, which keeps parallel runs apart.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"

#include <sqlite3.h>

using namespace engine;

TEST(Settings, TypesDefaultsAndWrongTypeReads) {
  TestWorld w;
  EXPECT_EQ(Settings::getInt("coins"), 0);
  EXPECT_EQ(Settings::getInt("coins", 7), 7);
  EXPECT_FLOAT_EQ(Settings::getFloat("Music", 1.0f), 1.0f);
  EXPECT_EQ(Settings::getString("nickname", "Guest"), "Guest");
  EXPECT_FALSE(Settings::hasKey("coins"));

  Settings::setInt("coins", 250);
  Settings::setFloat("Music", 0.25f);
  Settings::setString("nickname", "Ann");
  EXPECT_EQ(Settings::getInt("coins"), 250);
  EXPECT_FLOAT_EQ(Settings::getFloat("Music"), 0.25f);
  EXPECT_EQ(Settings::getString("nickname"), "Ann");
  // A get of the wrong type answers the default.
  EXPECT_EQ(Settings::getInt("nickname", -1), -1);
  // The stored int 250 is not converted to 250.0, so even a number read as the other number type
  // gives the default.
  EXPECT_FLOAT_EQ(Settings::getFloat("coins", 3.5f), 3.5f);
  EXPECT_EQ(Settings::getString("Music", "x"), "x");
  // Overwriting with another type replaces the value.
  Settings::setString("coins", "many");
  // The old 250 must be gone: the key now holds a string, so an int read falls back to 1.
  EXPECT_EQ(Settings::getInt("coins", 1), 1);
  Settings::deleteKey("coins");
  EXPECT_FALSE(Settings::hasKey("coins"));
}

TEST(Settings, ValuesSurviveANewProcess) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad-settings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The braces end this world before the next one opens the same directory, so the second can
    // only know the values from disk.
    TestWorld w(1.0 / 60, dir);
    Settings::setInt("CurLevel", 4);
    // Quotes and a semicolon would break or change a statement that had the value pasted into it;
    // the text has to come back unchanged.
    Settings::setString("quote", "it's \"fine\"; DROP TABLE settings");
  }
  {
    TestWorld w(1.0 / 60, dir);
    EXPECT_EQ(Settings::getInt("CurLevel"), 4);
    EXPECT_EQ(Settings::getString("quote"), "it's \"fine\"; DROP TABLE settings");
  }
  std::filesystem::remove_all(dir);
}

TEST(Settings, AProcessKilledRightAfterASetKeepsTheValue) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad-kill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The child opens the store without a TestWorld, so the directory is made for it here.
  std::filesystem::create_directories(dir);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Settings::open(dir / "settings.db");
    Settings::setInt("totalCoins", 1234);
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be caught, so this is only a backstop that keeps a child from running on into
    // the parent's checks.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  {
    TestWorld w(1.0 / 60, dir);
    EXPECT_EQ(Settings::getInt("totalCoins"), 1234);
  }
  std::filesystem::remove_all(dir);
}

// Runs `child` in a forked process that is killed at its end, as a crash would end it.
template <class Fn>
void killedAfter(const std::filesystem::path& dir, Fn child) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Settings::open(dir / "settings.db");
    child();
    ::kill(::getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that saw a wrong value leaves by _exit(3), a normal exit, and fails here. ASSERT
  // returns from this helper only; the calling test goes on.
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(Settings, ATransactionStoresAllOfItsWritesOrNone) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad-batch-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Killed inside a transaction (and after a nested one ended): none of its writes is stored.
  killedAfter(dir, [] {
    // These two writes stand outside the transaction and are the values that must still be there
    // after the kill.
    Settings::setInt("totalCoins", 100);
    Settings::setInt("CurLevel", 3);
    Settings::transaction([] {
      Settings::setInt("totalCoins", 900);
      // If the end of the inner transaction committed, CurLevel would be 4 after the crash instead
      // of 3.
      Settings::transaction([] { Settings::setInt("CurLevel", 4); });
      Settings::deleteKey("TryOnce");
      // Reads inside see the writes made so far.
      if (Settings::getInt("totalCoins") != 900 || Settings::getInt("CurLevel") != 4) _exit(3);
      ::kill(::getpid(), SIGKILL);
    });
  });
  {
    TestWorld w(1.0 / 60, dir);
    EXPECT_EQ(Settings::getInt("totalCoins"), 100);
    EXPECT_EQ(Settings::getInt("CurLevel"), 3);
  }
  // Killed right after it ended: all of them are.
  killedAfter(dir, [] {
    Settings::transaction([] {
      Settings::setInt("totalCoins", 900);
      Settings::setInt("CurLevel", 4);
    });
  });
  TestWorld w(1.0 / 60, dir);
  EXPECT_EQ(Settings::getInt("totalCoins"), 900);
  EXPECT_EQ(Settings::getInt("CurLevel"), 4);
  std::filesystem::remove_all(dir);
}

TEST(Settings, StoredRowsThatDoNotFitTheirTypeReadAsTheDefaultWithOneWarning) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad-rows-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  { TestWorld w(1.0 / 60, dir); }  // makes the store
  struct Row {
    const char* key;
    const char* type;
    const char* value;  // an SQL literal
    bool readable;
  };
  // 3000000000 is above the int maximum of 2147483647, and 4294967396 is 2^32 + 100, which would
  // read as 100 if cut to 32 bits. 1e300 is beyond a float. -2147483648 is just inside the int
  // range.
  const Row rows[] = {
      {"bigCoins", "int", "3000000000", false},        {"wrapsTo100", "int", "4294967396", false},
      {"textInt", "int", "'12'", false},               {"nullInt", "int", "NULL", false},
      {"realInt", "int", "2.5", false},                {"blobInt", "int", "x'01'", false},
      {"hugeFloat", "float", "1e300", false},          {"textFloat", "float", "'0.5'", false},
      {"nullFloat", "float", "NULL", false},           {"intString", "string", "5", false},
      {"nullString", "string", "NULL", false},         {"oddType", "bogus", "1", false},
      {"lowestInt", "int", "-2147483648", true},       {"wholeFloat", "float", "2", true},
      {"plainString", "string", "'Ann'", true},
  };
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    for (const Row& r : rows) {
      std::string sql = std::string("INSERT INTO settings VALUES('") + r.key + "', '" + r.type + "', " + r.value + ")";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Closed before the world below opens the same file.
    sqlite3_close(db);
  }
  // Captures from before the store opens, so a warning counts whether it comes at opening or at a
  // read.
  LogCapture log;
  TestWorld w(1.0 / 60, dir);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_TRUE(Settings::hasKey(r.key));
    const std::string type = r.type;
    // The second read must give the same answer without a second warning.
    for (int twice = 0; twice < 2; ++twice) {
      // No row holds the default passed here, so getting it back means the row was refused. The
      // row of type "bogus" takes the int branch below.
      if (type == "float") EXPECT_EQ(Settings::getFloat(r.key, -1.5f) == -1.5f, !r.readable);
      else if (type == "string") EXPECT_EQ(Settings::getString(r.key, "def") == "def", !r.readable);
      else EXPECT_EQ(Settings::getInt(r.key, -9) == -9, !r.readable);
    }
    EXPECT_EQ(log.count(std::string("'") + r.key + "'"), r.readable ? 0 : 1);
  }
  // The loop only shows that readable rows differ from the default; these two check the exact
  // values.
  EXPECT_EQ(Settings::getInt("lowestInt"), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(Settings::getFloat("wholeFloat"), 2.0f);
  // A write replaces the bad row.
  Settings::setInt("bigCoins", 7);
  EXPECT_EQ(Settings::getInt("bigCoins"), 7);
  std::filesystem::remove_all(dir);
}
