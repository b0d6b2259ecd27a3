#include <gtest/gtest.h>

#include "CommandLine.h"

using app::parseCommandLine;

TEST(CommandLine, ReadsEveryOptionAndRefusesBadOnes) {
  std::string error;
  auto o = parseCommandLine({"--no-render", "--fixed-frame", "0.0166", "--max-seconds", "30", "--scene", "1 to 10 levels",
                             "--data-dir", "/tmp/x", "--autopilot", "--ads", "off", "--script", "s.txt"},
                            error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->display, app::Display::None);
  EXPECT_DOUBLE_EQ(o->fixedFrame, 0.0166);
  EXPECT_DOUBLE_EQ(o->maxSeconds, 30);
  EXPECT_EQ(o->scene, "1 to 10 levels");
  EXPECT_TRUE(o->autopilot);
  EXPECT_EQ(o->ads, "off");

  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Bad& b : {Bad{{"--fixed-frame", "-1"}, "positive"}, Bad{{"--fixed-frame", "abc"}, "positive"},
                       Bad{{"--scene"}, "needs a value"}, Bad{{"--ads", "maybe"}, "local or off"},
                       Bad{{"--bogus"}, "unknown argument"}}) {
    EXPECT_FALSE(parseCommandLine(b.args, error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}
