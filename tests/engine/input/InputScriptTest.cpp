/*
 * Checks the text scripts that play input by themselves: parsing into commands sorted by time,
 * then playback in a running engine. A ScriptPlayer module works beside an InputSystem; taps by
 * name and screenshots go out through handlers set on Input, while keys, axes and swipes are seen
 * through the ordinary Input reads. The playback test moves one clock forward between its checks,
 * so the length and order of its runs have to match the times in the script.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptPlayer.h"

using namespace engine;

namespace {

TEST(InputScript, ParsesCommandsInTimeOrderAndSkipsBadLines) {
  // Echo depends on the variable being set at all, not on its value.
  Log::setEcho(std::getenv("OFFROAD_TEST_ECHO") != nullptr);
  LogCapture log;
  const auto s = InputScript::parse(
      "# a comment\n"
      "\n"
      "5 swipe 800 500 600 500 0.2   # drag left\n"
      "2.5 tap PauseBtn\n"
      "0 axis Vertical 1\n"
      "3 key press M\n"
      "9 screenshot name.png\n"
      "60 quit\n"
      "x tap A\n"            // 9: no time
      "4 jump\n"             // 10: unknown
      "4 key hold M\n"       // 11
      "4 key down Banana\n"  // 12
      "4 swipe 1 2 3\n"      // 13
      "-1 quit\n"            // 14
      "4 axis Vertical nan\n"  // 15
      "7\n");                // 16
  using Kind = ScriptCommand::Kind;
  // An ASSERT, because the checks below index up to commands[5].
  ASSERT_EQ(s.commands.size(), 6u);
  // Sorted by time, 0, 2.5, 3, 5, 9, 60, although the script gives 5, 2.5, 0, 3 first.
  const Kind order[] = {Kind::Axis, Kind::Tap, Kind::KeyPress, Kind::Swipe, Kind::Screenshot, Kind::Quit};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(s.commands[i].kind, order[i]) << i;
  EXPECT_EQ(s.commands[1].name, "PauseBtn");
  EXPECT_DOUBLE_EQ(s.commands[1].at, 2.5);
  EXPECT_EQ(s.commands[2].key, Key::M);
  EXPECT_EQ(s.commands[3].from, (Vec2{800, 500}));
  EXPECT_EQ(s.commands[3].to, (Vec2{600, 500}));
  EXPECT_FLOAT_EQ(s.commands[3].duration, 0.2f);
  EXPECT_EQ(s.commands[4].name, "name.png");
  // Blank and comment lines count in the numbering, so the first bad line is 9. Each bad line gets
  // its own warning and does not stop the rest.
  for (int line = 9; line <= 16; ++line)
    EXPECT_TRUE(log.contains(LogLevel::Warning, "line " + std::to_string(line) + ":")) << line;
}

// A small game stand-in: a button by name and a screenshot writer, as the UI and renderer install.
TEST(ScriptPlayer, DrivesTapsAxesKeysSwipesScreenshotsAndQuit) {
  TestWorld w(0.01);
  auto& input = w.engine().addModule(std::make_unique<InputSystem>());
  // Half of 1920x1080 each way, so the script's point 800,500 lands on 400,250.
  input.setScreenSize(960, 540);
  std::vector<std::string> taps, shots;
  Input::setTapHandler([&](const std::string& name) {
    taps.push_back(name);
    // False says that no such button exists, which is what brings the warning about Missing.
    return name == "PauseBtn";
  });
  Input::setScreenshotHandler([&](const std::string& file) { shots.push_back(file); });
  w.engine().addModule(std::make_unique<ScriptPlayer>(InputScript::parse(
      "0.1 tap PauseBtn\n"
      "0.1 tap Missing\n"
      "0 axis Vertical 1\n"
      "0.3 key press M\n"
      "0.5 swipe 800 500 600 500 0.2\n"
      "0.9 screenshot name.png\n"
      "1 axis Vertical 0\n"
      "1.2 quit\n")));

  LogCapture log;
  w.run(0.05);
  // Already full after 0.05 s, where a held key rising at 3 a second would be near 0.15.
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  // Takes the clock to about 0.15, past both taps at 0.1.
  w.run(0.1);
  EXPECT_EQ(taps, (std::vector<std::string>{"PauseBtn", "Missing"}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Missing"));
  EXPECT_FALSE(log.contains(LogLevel::Warning, "'PauseBtn'"));

  // The key is down for exactly one frame.
  int downFrames = 0, heldFrames = 0, upFrames = 0;
  std::vector<Touch> seen;
  // Covers the key at 0.3 and the swipe from 0.5 to 0.7, and stops short of the screenshot at 0.9.
  while (w.engine().realtime() < 0.85) {
    w.step();
    downFrames += Input::getKeyDown(Key::M);
    heldFrames += Input::getKey(Key::M);
    upFrames += Input::getKeyUp(Key::M);
    if (Input::touchCount() == 1) seen.push_back(Input::getTouch(0));
  }
  EXPECT_EQ(downFrames, 1);
  EXPECT_EQ(heldFrames, 1);
  EXPECT_EQ(upFrames, 1);

  // The swipe, scaled from 1920x1080 to the screen: begins, moves left only, ends at its end.
  ASSERT_GE(seen.size(), 10u);
  EXPECT_EQ(seen.front().phase, TouchPhase::Began);
  EXPECT_EQ(seen.front().position, (Vec2{400, 250}));
  EXPECT_EQ(seen.back().phase, TouchPhase::Ended);
  EXPECT_EQ(seen.back().position, (Vec2{300, 250}));
  // The first and last samples are left out, being the Began and Ended ones checked above.
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_EQ(seen[i].phase, TouchPhase::Moved) << i;
    EXPECT_LT(seen[i].deltaPosition.x, 0.0f) << i;
    EXPECT_EQ(seen[i].deltaPosition.y, 0.0f) << i;
  }
  // About 0.2 s of frames at 0.01 s.
  EXPECT_NEAR(static_cast<double>(seen.size()), 21.0, 2.0);

  EXPECT_TRUE(w.runUntil([&] { return !shots.empty(); }, 0.2));
  EXPECT_EQ(shots, (std::vector<std::string>{"name.png"}));
  // About 1.05 s now: past the axis release at 1, not yet at the quit at 1.2, which the next run
  // reaches.
  w.run(0.15);
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
  EXPECT_FALSE(w.engine().quitRequested());
  w.run(0.2);
  EXPECT_TRUE(w.engine().quitRequested());
  EXPECT_TRUE(w.engine().module<ScriptPlayer>()->finished());
}

TEST(ScriptPlayer, MissingHandlersAreLogged) {
  TestWorld w(0.01);
  w.engine().addModule(std::make_unique<InputSystem>());
  // Sets no handlers. When both tests run in one process, those of the test above must be gone,
  // since they refer to its local vectors.
  w.engine().addModule(std::make_unique<ScriptPlayer>(InputScript::parse("0 tap A\n0 screenshot s.png\n")));
  LogCapture log;
  w.step(2);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no tap handler"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no screenshot handler"));
}

}  // namespace
