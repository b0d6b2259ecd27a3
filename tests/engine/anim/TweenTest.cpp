/*
 * Checks the easing curves as plain functions, then tweens running on an object in a stepped test
 * world. The fixture sets up a linear move of x from 0 to 10, lets each test adjust it before the
 * object goes live, and counts completions. With that range x is ten times the progress, so
 * expected positions can be read straight from the elapsed time. The last test leaves the fixture
 * aside and drives tints and a plain value.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "engine/anim/Tween.h"
#include "engine/core/TestWorld.h"

using namespace engine;
using anim_test::FakeTint;

TEST(Ease, CurvesMeetTheirEndsAndShapes) {
  struct Case {
    Ease ease;
    float at25, at50;
  };
  // The values follow from the formulas: OutCubic at 0.25 is 1 - 0.75^3 = 0.578125, and InOutSine
  // there is (1 - cos(45 degrees)) / 2 = 0.1464466.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},      {Ease::InQuad, 0.0625f, 0.25f},   {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutQuad, 0.125f, 0.5f},  {Ease::InCubic, 0.015625f, 0.125f}, {Ease::OutCubic, 0.578125f, 0.875f},
      {Ease::InOutCubic, 0.0625f, 0.5f}, {Ease::InOutSine, 0.1464466f, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(evaluate(c.ease, 0.25f), c.at25, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_NEAR(evaluate(c.ease, 0.5f), c.at50, 1e-5f) << static_cast<int>(c.ease);
  }
  // The loop takes the enumerators as running from 0 to InOutElastic, so a curve added after that
  // one needs the bound moved. The ends are compared exactly; input below 0 and NaN both give 0.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    EXPECT_EQ(evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
    EXPECT_EQ(evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
    EXPECT_EQ(evaluate(static_cast<Ease>(e), -3.0f), 0.0f);
    EXPECT_EQ(evaluate(static_cast<Ease>(e), std::nanf("")), 0.0f);
  }
  EXPECT_LT(evaluate(Ease::InBack, 0.3f), 0.0f);   // pulls back first
  EXPECT_GT(evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
  EXPECT_GT(evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

namespace {
struct TweenWorld {
  TestWorld w{0.02};
  Tween* tween = nullptr;
  int completions = 0;
  // setup runs after the defaults, so a test can override each of them. The completion listener
  // captures this, so the fixture must not be moved.
  explicit TweenWorld(std::function<void(Tween&)> setup) {
    w.load([&] {
      auto& o = createObject("Hand");
      tween = o.addComponent<Tween>();
      tween->from = Vec4(0.0f);
      tween->to = Vec4(10.0f, 0.0f, 0.0f, 0.0f);
      tween->ease = Ease::Linear;
      setup(*tween);
    });
    tween->onComplete.addListener([this] { ++completions; });
  }
  // No test on this fixture sets the property, so reading x here relies on the default one driving
  // the local position.
  float x() const { return tween->transform().localPosition().x; }
};
}  // namespace

TEST(Tween, PlaysOnEnableAfterItsDelayAndCompletesOnce) {
  TweenWorld t([](Tween& tw) {
    tw.duration = 1.0f;
    tw.delay = 0.5f;
  });
  t.w.step(20);  // 0.4 s: still waiting
  EXPECT_FLOAT_EQ(t.x(), 0.0f);
  EXPECT_TRUE(t.tween->isPlaying());
  // 45 steps make 0.9 s; less the 0.5 s delay that is 0.4 of a 1 s run, so x is 4.
  t.w.step(25);  // 0.9 s: 0.4 into the run
  EXPECT_NEAR(t.x(), 4.0f, 1e-3f);
  t.w.step(50);
  EXPECT_FLOAT_EQ(t.x(), 10.0f);
  EXPECT_FALSE(t.tween->isPlaying());
  EXPECT_TRUE(t.tween->isComplete());
  EXPECT_EQ(t.completions, 1);
  t.tween->play();  // a finished tween plays again only through restart
  t.w.step(10);
  EXPECT_EQ(t.completions, 1);
}

TEST(Tween, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    int loops;
    float at1_25, end;
  };
  // After 1.24 s the second loop is 0.24 in: Restart gives about 2.4 going up, Yoyo about 10 - 2.4
  // = 7.6 coming back. An even number of Yoyo loops ends at the from value, hence 0.
  for (const Case c : {Case{LoopType::Restart, 3, 2.5f, 10.0f}, Case{LoopType::Yoyo, 2, 7.5f, 0.0f}}) {
    TweenWorld t([&](Tween& tw) {
      tw.duration = 1.0f;
      tw.loops = c.loops;
      tw.loopType = c.type;
    });
    int steps = 0;
    t.tween->onStepComplete.addListener([&] { ++steps; });
    t.w.step(62);  // 1.24 s (the first frame's start happens in step 1)
    EXPECT_NEAR(t.x(), c.at1_25, 0.3f);
    t.w.step(200);
    EXPECT_FLOAT_EQ(t.x(), c.end);
    EXPECT_EQ(t.completions, 1);
    // The last loop counts as a step too, besides raising the completion.
    EXPECT_EQ(steps, c.loops);
  }
  TweenWorld broken([](Tween& tw) {
    tw.duration = std::nanf("");
    tw.delay = -2.0f;
  });
  broken.w.step();
  EXPECT_EQ(broken.completions, 1);  // no length, no wait: done at the first step
  EXPECT_FLOAT_EQ(broken.x(), 10.0f);

  TweenWorld endless([](Tween& tw) {
    tw.duration = 0.2f;
    tw.loops = -1;
  });
  // 300 steps are 6 s, or 30 loops of 0.2 s; the bound of 29 leaves room for one loop lost to
  // rounding.
  endless.w.step(300);
  EXPECT_TRUE(endless.tween->isPlaying());
  EXPECT_EQ(endless.completions, 0);
  EXPECT_GE(endless.tween->completedLoops(), 29);
}

TEST(Tween, PauseHoldsAndRestartReplaysFromTheBeginning) {
  TweenWorld t([](Tween& tw) { tw.duration = 1.0f; });
  t.w.step(25);
  t.tween->pause();
  const float held = t.x();
  t.w.step(25);
  EXPECT_FLOAT_EQ(t.x(), held);
  EXPECT_FALSE(t.tween->isPlaying());
  t.tween->play();
  t.w.step(100);
  EXPECT_EQ(t.completions, 1);

  // Completion, then pause and restart from a listener's routine: the loop-with-a-pause pattern.
  t.tween->restart();
  // Restart writes the start value at once, before another step runs.
  EXPECT_FLOAT_EQ(t.x(), 0.0f);
  EXPECT_TRUE(t.tween->isPlaying());
  t.w.step(100);
  EXPECT_EQ(t.completions, 2);
  EXPECT_FLOAT_EQ(t.x(), 10.0f);
}

TEST(Tween, IgnoresTimeScaleWhenAsked) {
  for (bool ignore : {false, true}) {
    TweenWorld t([&](Tween& tw) {
      tw.duration = 1.0f;
      tw.ignoreTimeScale = ignore;
    });
    t.w.engine().setTimeScale(0.0f);
    // 30 steps are 0.6 s of unscaled time, which takes x to about 6; with the scale at zero the
    // ordinary tween stays at 0.
    t.w.step(30);
    EXPECT_EQ(t.x() > 4.0f, ignore);
  }
}

TEST(Tween, AlphaKeepsEachTargetsColourAndValueUsesItsSetter) {
  TestWorld w(0.02);
  FakeTint *a = nullptr, *b = nullptr;
  float value = -1.0f;
  w.load([&] {
    auto& o = createObject("Overlay");
    a = o.addComponent<FakeTint>(Vec4(1, 0, 0, 1));
    // The second tint sits on a child, so the fade has to reach down from the tween's own object.
    b = createObject("Hint", &o.transform()).addComponent<FakeTint>(Vec4(0, 1, 0, 1));
    auto* fade = o.addComponent<Tween>();
    fade->property = TweenProperty::Alpha;
    fade->from = Vec4(1.0f);
    fade->to = Vec4(0.0f);
    fade->duration = 0.5f;
    auto* v = o.addComponent<Tween>();
    v->property = TweenProperty::Value;
    v->from = Vec4(2.0f);
    v->to = Vec4(4.0f);
    // The value begins at -1, outside the range 2 to 4, so a setter that is not called shows up.
    v->setter = [&value](float f) { value = f; };
  });
  w.step(100);
  EXPECT_EQ(a->color, Vec4(1, 0, 0, 0));
  EXPECT_EQ(b->color, Vec4(0, 1, 0, 0));
  EXPECT_FLOAT_EQ(value, 4.0f);
}
