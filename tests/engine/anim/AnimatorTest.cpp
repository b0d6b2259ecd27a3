/*
 * Drives an Animator through a TestWorld with a fixed 0.02 s step, so a count of steps is an exact
 * stretch of clip time. Most tests build the same small panel inside the world's load, play its
 * half-second clip, step, and read the results back from fake rect and tint components. The last
 * test builds a looping clip of events alone and counts what reaches a listener, a registered call
 * and the log.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"

using namespace engine;
using anim_test::FakeRect;
using anim_test::FakeTint;

namespace {

// A panel with a rect, a tinted child "Content" (and a tinted grandchild) and an inactive "Badge".
struct Panel {
  // All of these stay null until build() has run, so a test reads them only after the load.
  GameObject* root = nullptr;
  FakeRect* rect = nullptr;
  FakeTint* content = nullptr;
  FakeTint* label = nullptr;
  GameObject* badge = nullptr;
  Animator* animator = nullptr;

  void build() {
    root = &createObject("Panel");
    rect = root->addComponent<FakeRect>();
    auto& c = createObject("Content", &root->transform());
    // Both tints start at full alpha, so a lower alpha later can only come from the clip.
    content = c.addComponent<FakeTint>(Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    label = createObject("Label", &c.transform()).addComponent<FakeTint>(Vec4(1, 1, 0, 1));
    badge = &createObject("Badge", &root->transform());
    badge->setActive(false);
    animator = root->addComponent<Animator>();
    animator->addState(slideIn());
  }

  static AnimationClip slideIn() {
    AnimationClip clip;
    clip.name = "MainMenuIn";
    VectorTrack slide;
    // No length is set for this clip: the last keys, at 0.5 s, are what the tests' normalized
    // times are measured against.
    slide.curve = Curve<Vec3>{{0.0f, Vec3(-1920, 0, 0)}, {0.5f, Vec3(0, 0, 0)}};
    slide.setter = anchoredPositionOf<FakeRect>();
    clip.vectors.push_back(slide);
    clip.alphas.push_back({"Content", Curve<float>{{0.0f, 0.0f}, {0.5f, 1.0f}}});
    // The key at 0 matters as much as the one at 0.3: it switches the badge off again when the
    // clip is replayed.
    ActivationTrack badgeOn{"Badge", StepCurve{{0.0f, false}, {0.3f, true}}};
    clip.activations.push_back(badgeOn);
    return clip;
  }
};

}  // namespace

TEST(Animator, NamedStateSlidesThePanelInAndRaisesItsAlpha) {
  TestWorld w(0.02);
  Panel p;
  w.load([&] { p.build(); });

  p.animator->play("MainMenuIn");
  // The first frame applies at once, before any time passes.
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, -1920.0f);
  EXPECT_FLOAT_EQ(p.content->color.a, 0.0f);
  EXPECT_TRUE(p.animator->isPlaying());
  EXPECT_EQ(p.animator->currentState(), "MainMenuIn");

  w.step(10);  // 0.2 s
  // 0.2 s of 0.5 s is 0.4 of the way, which leaves 0.6 of the starting offset: -1152.
  EXPECT_NEAR(p.rect->anchoredPosition.x, -1920.0f * 0.6f, 1.0f);
  EXPECT_NEAR(p.content->color.a, 0.4f, 1e-4f);
  EXPECT_NEAR(p.label->color.a, 0.4f, 1e-4f);  // children of the track's target too
  // Alpha alone changes: red, green and blue stay as set.
  EXPECT_FLOAT_EQ(p.content->color.r, 0.2f);
  EXPECT_FLOAT_EQ(p.label->color.g, 1.0f);
  EXPECT_FALSE(p.badge->activeSelf());
  EXPECT_NEAR(p.animator->normalizedTime(), 0.4f, 1e-4f);

  w.step(10);  // 0.4 s
  EXPECT_TRUE(p.badge->activeSelf());

  w.step(10);  // past the end: holds the last frame
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(p.content->color.a, 1.0f);
  EXPECT_FALSE(p.animator->isPlaying());
  EXPECT_FLOAT_EQ(p.animator->normalizedTime(), 1.0f);

  // Playing again restarts from 0.
  p.animator->play("MainMenuIn");
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, -1920.0f);
  // The badge had been on since 0.3 s of the first run.
  EXPECT_FALSE(p.badge->activeSelf());
}

TEST(Animator, UnknownStateWarnsAndChangesNothing) {
  TestWorld w(0.02);
  Panel p;
  w.load([&] { p.build(); });
  p.animator->play("MainMenuIn");
  w.step(5);
  const float x = p.rect->anchoredPosition.x;

  // Capturing starts before the call, since the warning comes from play() itself.
  LogCapture log;
  p.animator->play("NoSuchState");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "NoSuchState"));
  EXPECT_EQ(p.animator->currentState(), "MainMenuIn");
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, x);
  EXPECT_TRUE(p.animator->isPlaying());
}

TEST(Animator, SpeedScalesTheClipAndABadSpeedHoldsIt) {
  struct Case {
    float speed;
    // Normalized time after five steps, 0.1 s: at speed 2 the clip has moved 0.2 s of its 0.5 s,
    // hence 0.4.
    float normalizedAfterTenth;
  };
  for (const Case c : {Case{2.0f, 0.4f}, Case{0.5f, 0.1f}, Case{std::nanf(""), 0.0f}, Case{-1.0f, 0.0f}}) {
    TestWorld w(0.02);
    Panel p;
    w.load([&] { p.build(); });
    p.animator->speed = c.speed;
    p.animator->play("MainMenuIn");
    w.step(5);
    EXPECT_NEAR(p.animator->normalizedTime(), c.normalizedAfterTenth, 1e-4f) << c.speed;
    // A NaN speed must not spread through the clip time into the sampled colour.
    EXPECT_TRUE(isFinite(p.content->color.a));
  }
}

TEST(Animator, UnscaledTimeRunsWhileTheGameIsPaused) {
  for (bool unscaled : {false, true}) {
    TestWorld w(0.02);
    Panel p;
    w.load([&] { p.build(); });
    p.animator->useUnscaledTime = unscaled;
    w.engine().setTimeScale(0.0f);
    p.animator->play("MainMenuIn");
    w.step(10);
    // One check serves both runs: unscaled, 0.2 s raises alpha to 0.4; scaled by zero, it stays at
    // 0.
    EXPECT_EQ(p.content->color.a > 0.3f, unscaled) << "unscaled " << unscaled;
  }
}

namespace {
class Receiver : public Behaviour {
 public:
  int calls = 0;
  // Registered under the name the clip's event at 0.25 s carries, which is how the event finds
  // this method.
  void onWake() override { registerCall("OnPanelShown", [this] { ++calls; }); }
};
}  // namespace

TEST(Animator, LoopingClipFiresItsEventsEveryRun) {
  TestWorld w(0.02);
  Animator* anim = nullptr;
  Receiver* receiver = nullptr;
  w.load([&] {
    auto& o = createObject("Blinker");
    receiver = o.addComponent<Receiver>();
    anim = o.addComponent<Animator>();
    AnimationClip clip;
    clip.name = "Blink";
    clip.loop = true;
    clip.length = 0.5f;
    clip.events = {{0.0f, "Start"}, {0.25f, "OnPanelShown"}, {0.4f, "Unheard"}};
    anim->addState(clip);
    anim->defaultState = "Blink";  // played on enable
  });
  int starts = 0;
  // Added after the load yet still hears the event at time 0, as that one fires in the first step.
  anim->event("Start").addListener([&] { ++starts; });

  LogCapture log;
  w.step(60);  // 1.2 s: runs starting at 0, 0.5 and 1.0
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(receiver->calls, 2);  // at 0.25 and 0.75; 1.25 not reached
  // Nothing listens for this name, so each firing, at 0.4 and 0.9 s, leaves a log entry instead.
  EXPECT_EQ(log.count("Unheard"), 2);
  // Clip time wraps at the length: 1.2 s less two full runs of 0.5 s.
  EXPECT_NEAR(anim->time(), 0.2f, 1e-3f);
}
