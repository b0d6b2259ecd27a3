#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/TestWorld.h"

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
  EXPECT_FLOAT_EQ(Settings::getFloat("coins", 3.5f), 3.5f);
  EXPECT_EQ(Settings::getString("Music", "x"), "x");
  // Overwriting with another type replaces the value.
  Settings::setString("coins", "many");
  EXPECT_EQ(Settings::getInt("coins", 1), 1);
  Settings::deleteKey("coins");
  EXPECT_FALSE(Settings::hasKey("coins"));
}

TEST(Settings, ValuesSurviveANewProcess) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad-settings-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    TestWorld w(1.0 / 60, dir);
    Settings::setInt("CurLevel", 4);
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
  std::filesystem::create_directories(dir);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Settings::open(dir / "settings.db");
    Settings::setInt("totalCoins", 1234);
    ::kill(::getpid(), SIGKILL);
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

TEST(Settings, ACorruptFileIsMovedAsideAndDefaultsApply) {
  auto dir = std::filesystem::temp_directory_path() / ("offroad-corrupt-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "settings.db", std::ios::binary);
    f << std::string(8192, '\x5a');
  }
  LogCapture log;
  {
    TestWorld w(1.0 / 60, dir);
    EXPECT_TRUE(log.contains(LogLevel::Error, "moved to"));
    EXPECT_EQ(Settings::getInt("totalCoins", 5), 5);
    Settings::setInt("totalCoins", 9);
    EXPECT_EQ(Settings::getInt("totalCoins"), 9);
  }
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("settings.db.corrupt-") == 0) ++aside;
  EXPECT_EQ(aside, 1);
  std::filesystem::remove_all(dir);
}
