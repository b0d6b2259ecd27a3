/*
 * Checks how program arguments become run options: good ones fill the options, bad ones give no
 * result and an error text that says what was wrong. The parser looks at paths on disk, so each
 * test first makes a real directory with files in it and keeps them until its parsing is done.
 * Limits are tried from both sides, with the allowed ends in one test and values just past them in
 * the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CommandLine.h"

using app::parseCommandLine;
namespace fs = std::filesystem;

namespace {
struct Files {
  // The process id keeps test processes that run side by side out of each other's directory. This
  // member must stay first, because the two paths below are built from it.
  fs::path dir = fs::temp_directory_path() / ("offroad-cli-" + std::to_string(::getpid()));
  fs::path script = dir / "s.txt";
  fs::path plainFile = dir / "file";
  Files() {
    fs::create_directories(dir);
    std::ofstream(script) << "1 quit\n";
    std::ofstream(plainFile) << "x";
  }
  ~Files() { fs::remove_all(dir); }
};
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  Files f;
  std::string error;
  auto o = parseCommandLine({"--no-render", "--fixed-frame", "0.0166", "--max-seconds", "30", "--scene", "1 to 10 levels",
                             "--data-dir", "/tmp/x", "--autopilot", "--ads", "off", "--script", f.script.string()},
                            error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->display, app::Display::None);
  EXPECT_DOUBLE_EQ(o->fixedFrame, 0.0166);
  EXPECT_DOUBLE_EQ(o->maxSeconds, 30);
  EXPECT_EQ(o->scene, "1 to 10 levels");
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_TRUE(o->autopilot);
  EXPECT_EQ(o->ads, "off");
  EXPECT_EQ(o->script, f.script.string());
  // The bounds of the step and the run length are allowed.
  EXPECT_TRUE(parseCommandLine({"--fixed-frame", "1e-6", "--max-seconds", "1e6"}, error)) << error;
  EXPECT_TRUE(parseCommandLine({"--fixed-frame", "1"}, error)) << error;
}

TEST(CommandLine, RefusesBadNumbersPathsAndMissingValues) {
  Files f;
  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  // 9e-7 lies just under the smallest step and 1.5 over the largest. NaN needs its own cases,
  // since comparing it with either limit gives false. An option name is not taken as a value, but
  // -1 is, and then fails the range check.
  const Bad bad[] = {
      {{"--fixed-frame", "-1"}, "--fixed-frame takes a step of 0.000001 to 1 seconds, not '-1'"},
      {{"--fixed-frame", "abc"}, "not 'abc'"},
      {{"--fixed-frame", "nan"}, "not 'nan'"},
      {{"--fixed-frame", "inf"}, "not 'inf'"},
      {{"--fixed-frame", "1e-300"}, "not '1e-300'"},
      {{"--fixed-frame", "9e-7"}, "not '9e-7'"},
      {{"--fixed-frame", "1.5"}, "not '1.5'"},
      {{"--fixed-frame", "0"}, "not '0'"},
      {{"--max-seconds", "nan"}, "--max-seconds takes a number of seconds above 0 and up to 1000000, not 'nan'"},
      {{"--max-seconds", "-inf"}, "not '-inf'"},
      {{"--max-seconds", "0"}, "not '0'"},
      {{"--max-seconds", "1e9"}, "not '1e9'"},
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
      {{"--script", ""}, "--script needs a value, not an empty one"},
      {{"--screenshot-dir", ""}, "needs a value, not an empty one"},
      {{"--scene", ""}, "needs a value, not an empty one"},
      {{"--scene"}, "--scene needs a value"},
      {{"--no-render", "--max-seconds"}, "--max-seconds needs a value"},
      {{"--data-dir", "--autopilot"}, "--data-dir needs a value before --autopilot"},
      {{"--script", "--fixed-frame", "0.01"}, "--script needs a value before --fixed-frame"},
      {{"--script", f.dir.string()}, "is not a file"},
      {{"--script", (f.dir / "missing.txt").string()}, "there is no file"},
      {{"--data-dir", f.plainFile.string()}, "is not a directory"},
      {{"--screenshot-dir", f.plainFile.string()}, "is not a directory"},
      {{"--ads", "maybe"}, "local or off"},
      {{"--bogus"}, "unknown argument"},
  };
  for (const Bad& b : bad) {
    // Fresh for each case, so a message left from an earlier one cannot satisfy the search below.
    std::string error;
    EXPECT_FALSE(parseCommandLine(b.args, error)) << b.args[0];
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}
