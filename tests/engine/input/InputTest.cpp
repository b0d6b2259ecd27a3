/*
 * Checks what game code reads from Input after raw events are injected into an InputSystem: keys,
 * smoothed axes, mouse, touches, text and scrolling. Injected events take effect in the next step,
 * so a test injects, steps and then reads; edges such as key down, typed text and scroll last for
 * that one frame. Axis overrides are the exception here, being read back without a step. The
 * fixture's frame is 0.01 s, so an axis that moves at 3 a second changes by 0.03 a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// Gives each test a fresh world with an input system that has already been through one frame.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = &w.engine().addModule(std::make_unique<InputSystem>());
    w.step();
  }
  // Steps one frame with the events given applied at its start.
  template <class F>
  void frameWith(F&& inject) {
    inject(*input);
    w.step();
  }
  TestWorld w{0.01};
  // The engine owns the module; this pointer is good only as long as w lives.
  InputSystem* input = nullptr;
};

TEST_F(InputTest, KeysReportDownAndUpOnlyInTheirFrame) {
  frameWith([](InputSystem& i) { i.injectKey(Key::M, true); });
  EXPECT_TRUE(Input::getKeyDown(Key::M));
  EXPECT_TRUE(Input::getKey(Key::M));
  w.step();
  EXPECT_FALSE(Input::getKeyDown(Key::M));
  EXPECT_TRUE(Input::getKey(Key::M));
  frameWith([](InputSystem& i) { i.injectKey(Key::M, false); });
  EXPECT_TRUE(Input::getKeyUp(Key::M));
  EXPECT_FALSE(Input::getKey(Key::M));
  // Down and up within one frame still shows both edges.
  frameWith([](InputSystem& i) {
    i.injectKey(Key::Space, true);
    i.injectKey(Key::Space, false);
  });
  EXPECT_TRUE(Input::getKeyDown(Key::Space));
  EXPECT_TRUE(Input::getKeyUp(Key::Space));
  EXPECT_FALSE(Input::getKey(Key::Space));
  // Count is the end of the key list and not a key, and asking for it has to answer false.
  EXPECT_FALSE(Input::getKey(Key::Count));
}

TEST_F(InputTest, AxesRiseAndFallWithTheirSmoothing) {
  // Rises at 3 a second to 1.
  input->injectKey(Key::RightArrow, true);
  w.run(0.1);
  // 0.1 s at 3 a second is 0.3; the tolerance allows for one frame of 0.03 more or less.
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 0.031f);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
  w.run(0.4);
  EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
  // Falls at 3 a second.
  input->injectKey(Key::RightArrow, false);
  w.run(0.2);
  // 1 - 0.2 * 3 = 0.4.
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.4f, 0.031f);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
  // Reversing snaps through zero first.
  input->injectKey(Key::A, true);
  w.step();
  // The axis stood near 0.4. Without the snap one frame would leave about 0.37; from zero it gives
  // -0.03.
  EXPECT_NEAR(Input::getAxis("Horizontal"), -0.03f, 0.001f);
  input->injectKey(Key::A, false);
  w.run(0.5);
  // Exactly zero: the fall stops there and does not swing past it.
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);

  // Both directions held cancel; W/S and the arrows drive Vertical; Jump answers at once.
  frameWith([](InputSystem& i) {
    i.injectKey(Key::W, true);
    i.injectKey(Key::DownArrow, true);
    i.injectKey(Key::Space, true);
  });
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
  // Full in a single frame, where the smoothing of the other axes would give 0.03.
  EXPECT_EQ(Input::getAxis("Jump"), 1.0f);
}

TEST_F(InputTest, OverridesHoldAnAxisUntilCleared) {
  input->injectKey(Key::UpArrow, true);
  Input::setAxisOverride("Vertical", -0.5f);
  // Long enough for the held key to reach 1 beneath the override, which is what shows once the
  // override is cleared.
  w.run(0.5);
  EXPECT_EQ(Input::getAxis("Vertical"), -0.5f);
  EXPECT_EQ(Input::getAxisRaw("Vertical"), -0.5f);
  // Clamped to 1, and in force without a step.
  Input::setAxisOverride("Vertical", 4.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  Input::clearAxisOverride("Vertical");
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);  // the held key's value

  LogCapture log;
  // Refused with a warning, so the axis keeps answering from the held key.
  Input::setAxisOverride("Vertical", NAN);
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  EXPECT_EQ(Input::getAxis("Fire9"), 0.0f);
  EXPECT_EQ(Input::getAxisRaw("Fire9"), 0.0f);
  // Two reads of an unknown axis, one message.
  EXPECT_EQ(log.count("Fire9"), 1);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "non-finite"));
}

TEST_F(InputTest, OnScreenControlsPressAnAxisAsItsKeysDo) {
  Input::setScreenAxis("Vertical", 1.0f);
  w.run(0.1);
  EXPECT_NEAR(Input::getAxis("Vertical"), 0.3f, 0.031f);  // the keys' smoothing
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  // A key the other way cancels it; the same way does not go past 1.
  frameWith([](InputSystem& i) { i.injectKey(Key::S, true); });
  // The screen's +1 and the key's -1 add up to 0.
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
  frameWith([](InputSystem& i) {
    i.injectKey(Key::S, false);
    i.injectKey(Key::W, true);
  });
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  // A wheel's part-way value, clamped to -1..1; letting go leaves the keys alone.
  Input::setScreenAxis("Horizontal", -0.4f);
  w.step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -0.4f);
  Input::setScreenAxis("Horizontal", -7.0f);
  // Ignored, so the -7 set just before still counts, clamped to -1.
  Input::setScreenAxis("Horizontal", NAN);
  w.step();
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
  // Zero lets go of the on-screen control. W is still held, so Vertical stays at 1 while
  // Horizontal drops to 0.
  Input::setScreenAxis("Vertical", 0.0f);
  Input::setScreenAxis("Horizontal", 0.0f);
  w.step();
  EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, MouseDragIsTouchZeroThroughItsPhases) {
  frameWith([](InputSystem& i) {
    i.injectMouseMove({100, 200});
    i.injectMouseButton(0, true);
  });
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{100, 200}));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);

  frameWith([](InputSystem& i) { i.injectMouseMove({130, 190}); });
  Touch t = Input::getTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // The move from (100, 200) to (130, 190).
  EXPECT_EQ(t.deltaPosition, (Vec2{30, -10}));
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getMouseButtonDown(0));

  // A frame without a move keeps the touch but makes it Stationary with no delta.
  w.step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{0, 0}));

  frameWith([](InputSystem& i) { i.injectMouseButton(0, false); });
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  // A released touch stays for one more frame, at its last position, so that its end can be read.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(0).position, (Vec2{130, 190}));
  w.step();
  EXPECT_EQ(Input::touchCount(), 0);

  // The right button is not a touch.
  frameWith([](InputSystem& i) { i.injectMouseButton(1, true); });
  EXPECT_TRUE(Input::getMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);
  LogCapture log;
  // No touch exists here; a bad index logs an error and answers a touch with finger 0.
  EXPECT_EQ(Input::getTouch(3).fingerId, 0);
  EXPECT_TRUE(log.contains(LogLevel::Error, "out of range"));
}

TEST_F(InputTest, FingersKeepTheirOrderAndATapWithinAFrameShowsBothPhases) {
  frameWith([](InputSystem& i) {
    i.injectTouch(2, TouchPhase::Began, {10, 10});
    i.injectTouch(1, TouchPhase::Began, {50, 50});
    // Finger 1 begins and ends in one frame. It reads as Began now and as Ended in the next frame,
    // so neither phase is lost.
    i.injectTouch(1, TouchPhase::Ended, {50, 50});
    i.injectTouch(7, TouchPhase::Moved, {0, 0});  // never began: ignored
  });
  ASSERT_EQ(Input::touchCount(), 2);
  // Touches are listed in the order they began, not by finger id, so finger 2 comes before finger
  // 1.
  EXPECT_EQ(Input::getTouch(0).fingerId, 2);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
  frameWith([](InputSystem& i) { i.injectTouch(2, TouchPhase::Canceled, {12, 10}); });
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
  w.step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TypedTextAndScrollLastOneFrame) {
  frameWith([](InputSystem& i) {
    i.injectChar(U'o');
    i.injectChar(U'é');
    i.injectKey(Key::Backspace, true);
    i.injectScroll({0, 1});
    i.injectScroll({0, 2});
  });
  // U+00E9 becomes the two UTF-8 bytes C3 A9, and the Backspace key adds \b though no character
  // was injected for it.
  EXPECT_EQ(Input::inputString(), "o\xC3\xA9\b");
  // The two scrolls of the frame add up: 1 + 2.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 3}));
  w.step();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
}

TEST(InputWithoutSystem, AnswersNothingPressed) {
  // No InputSystem is added, so the static reads have nothing behind them and must still answer.
  TestWorld w;
  w.step();
  EXPECT_FALSE(Input::getKey(Key::A));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
}

TEST(KeyNames, ReadTheWaysScriptsWriteThem) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  };
  // A letter reads in either case, a bare digit means the Alpha key, and Enter is another name for
  // Return. Unknown and empty names give no key.
  const Case cases[] = {{"M", Key::M},           {"m", Key::M},         {"3", Key::Alpha3},
                        {"Alpha7", Key::Alpha7}, {"space", Key::Space}, {"Enter", Key::Return},
                        {"Left", Key::LeftArrow}, {"F12", Key::F12},    {"LeftShift", Key::LeftShift},
                        {"F13", std::nullopt},   {"", std::nullopt},    {"Banana", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
  // Takes each key from 1 up to Count through its name and back, so a key added without a name
  // that reads back to it fails here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
}

}  // namespace
