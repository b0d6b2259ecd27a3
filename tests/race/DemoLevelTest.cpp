// The demo manager's swipe test and push, and the tween helper that repeats an animation with a pause.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/anim/Tween.h"
#include "engine/input/InputSystem.h"
#include "race/demo/DOTweenHelper.h"
#include "race/demo/DemoLevelManager.h"

using namespace engine;
using racetest::RaceKit;

namespace {
// The demo scene with a crate ten units from its target, the parts that are revealed later
// switched off and the swipe prompt showing. It loads no level, so there is no race manager.
struct Opening {
  RaceKit kit;
  InputSystem* input = nullptr;
  DemoLevelManager* demo = nullptr;
  GameObject* crate = nullptr;

  explicit Opening(bool withCrate = true, float moveSpeed = 5.0f) {
    input = &kit.world.engine().addModule(std::make_unique<InputSystem>());
    kit.world.load([&] {
      demo = content::node("Demo").addComponent<DemoLevelManager>();
      crate = &content::node("Crate", nullptr, {10, 0, 0});
      if (withCrate) demo->targetObject = Ref<Transform>(crate->transform());
      demo->targetPosition = {0, 0, 0};
      demo->moveSpeed = moveSpeed;
      for (auto* slot : {&demo->take02, &demo->openBtn, &demo->confettiRain, &demo->openBoxToEnable}) {
        GameObject& o = content::node("Part");
        o.setActive(false);
        *slot = Ref<GameObject>(o);
      }
      demo->swipeLeftText = Ref<GameObject>(content::node("Prompt"));
    });
    kit.world.run(1.1);  // past the black cover
  }
  // Presses and releases in separate steps, so that the two ends of the swipe are seen in
  // different frames. The offset is from press to release in pixels, negative x being leftward.
  void drag(float dx, float dy) {
    input->injectMouseMove({900, 500});
    input->injectMouseButton(0, true);
    kit.world.step();
    input->injectMouseMove({900 + dx, 500 + dy});
    input->injectMouseButton(0, false);
    kit.world.step();
  }
};
}  // namespace

// Both limits are strict: 50 pixels is too short where 51 is enough, and 80 across with 80 up is
// refused where 79 up is accepted. The vertical part counts by its size, whichever way it goes.
TEST(DemoLevel, OnlyALeftwardSwipeOfMoreThanFiftyPixelsThatIsMoreAcrossThanUpCounts) {
  struct Case {
    float dx, dy;
    bool counts;
  } cases[] = {{-50, 0, false}, {-51, 10, true}, {-80, 80, false}, {-80, -79, true}, {200, 0, false}, {-300, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // Each case needs a fresh scene, because one accepted swipe ends the checking for more.
    Opening o;
    o.demo->DisableTake02();
    o.drag(c.dx, c.dy);
    EXPECT_EQ(o.demo->moving(), c.counts);
  }
}

// The open button goes by its own time and not by the crate's arrival: at one unit a second the
// crate still has more than three of its ten units to go when the button shows.
TEST(DemoLevel, ASlowCrateIsStillMovingWhenTheOpenButtonShowsAndLaterSwipesAreIgnored) {
  Opening o(true, 1.0f);  // ten units at one a second
  o.demo->DisableTake02();
  o.drag(-200, 0);
  ASSERT_TRUE(o.demo->moving());
  // The push's effects fire once, at its first step.
  EXPECT_TRUE(o.demo->confettiRain->activeSelf());
  EXPECT_FALSE(o.demo->swipeLeftText->activeSelf());
  // Switched off by hand, so that a push which fired its effects again at a later step would be
  // caught below.
  o.demo->confettiRain->setActive(false);
  ASSERT_TRUE(o.kit.world.runUntil([&] { return o.demo->openBtn->activeSelf(); }, 6.0 / 0.6));
  EXPECT_TRUE(o.demo->moving());
  EXPECT_GT(o.crate->transform().position().x, 3.0f);
  EXPECT_FALSE(o.demo->confettiRain->activeSelf());
  EXPECT_FALSE(o.demo->checkingForSwipe());
  o.kit.world.run(10.0);
  EXPECT_FALSE(o.demo->moving());
  // The crate counts as arrived within a hundredth of a unit of its target, which is the origin
  // here.
  EXPECT_LE(glm::length(o.crate->transform().position()), 0.01f);
  // Put away from the target again, so that a second push would have some way to go and would show
  // as moving.
  o.crate->transform().setPosition({5, 0, 0});
  o.drag(-200, 0);
  EXPECT_FALSE(o.demo->moving());
}

// The push needs its crate: without one the swipe neither hides the prompt nor leads to the open
// button, even after ten seconds.
TEST(DemoLevel, WithoutACrateThePushDoesNothingAndTheOpenButtonNeverShows) {
  Opening o(false);
  o.demo->DisableTake02();
  o.drag(-200, 0);
  o.kit.world.run(10.0);
  EXPECT_FALSE(o.demo->openBtn->activeSelf());
  EXPECT_TRUE(o.demo->swipeLeftText->activeSelf());
}

// With no race manager to hand over to, the gas button warns and leaves the demo object switched
// on.
TEST(DemoLevel, GasWithoutARaceManagerReleasesNothing) {
  Opening o;
  LogCapture log;
  o.demo->GasBtnListener();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "gas button"));
  EXPECT_TRUE(o.demo->gameObject().activeSelf());
}

namespace {
// A half-second tween whose setter does nothing, as only its timing matters, beside a helper with
// the given number of animation records. The count is set during loading, before the first step,
// and the helper's list has that size afterwards.
struct Pulse {
  RaceKit kit;
  DOTweenHelper* helper = nullptr;
  Tween* tween = nullptr;
  explicit Pulse(int records = 2) {
    kit.world.load([&] {
      GameObject& o = content::node("Hint");
      tween = o.addComponent<Tween>();
      tween->property = TweenProperty::Value;
      tween->setter = [](float) {};
      tween->duration = 0.5f;
      helper = o.addComponent<DOTweenHelper>();
      helper->noOfAnimations = records;
    });
    kit.world.step();
  }
};
}  // namespace

TEST(DemoLevel, TweenHelperRestartsItsAnimationAfterAPauseOnceForEachInitialisation) {
  Pulse p;
  ASSERT_EQ(p.helper->dOTweenAnimations.size(), 2u);
  EXPECT_FALSE(p.helper->dOTweenAnimations[0].dOTweenAnimComponent);
  p.helper->AssignComponent(1);
  p.helper->SetLoopDelay(0.4f);
  p.helper->InitializeValues();
  EXPECT_EQ(p.helper->dOTweenAnimations[1].dOTweenAnimComponent.get(), p.tween);
  EXPECT_FLOAT_EQ(p.helper->dOTweenAnimations[1].loopDelay, 0.4f);
  // Initialising is not idempotent: each call adds a listener to the same tween, so one completion
  // then starts a delayed restart for each of them.
  p.helper->InitializeValues();  // a second listener
  EXPECT_EQ(p.tween->onComplete.count(), 2);

  ASSERT_TRUE(p.kit.world.runUntil([&] { return p.tween->isComplete(); }, 1.0));
  p.kit.world.step();
  const RoutineHandle last = p.helper->delayRoutine;
  EXPECT_NE(last, 0u);
  // It stays at its end for 0.1 s plus the delay, then plays from the start.
  p.kit.world.run(0.45);
  EXPECT_TRUE(p.tween->isComplete());
  // The pause is 0.1 + 0.4 = 0.5 seconds. The tween still rests at its end after 0.45 and plays
  // after 0.55, with an elapsed time below 0.2 that shows it began again from zero.
  p.kit.world.run(0.1);
  EXPECT_TRUE(p.tween->isPlaying());
  EXPECT_LT(p.tween->elapsed(), 0.2f);
}

// With one record the only valid index is 0. An index of 3 is logged as an error and adds no
// listener, so the tween is never restarted.
TEST(DemoLevel, TweenHelperRefusesAnAnimationIndexItDoesNotHave) {
  Pulse p(1);
  LogCapture log;
  p.helper->AssignComponent(3);
  p.helper->InitializeValues();
  EXPECT_TRUE(log.contains(LogLevel::Error, "is not one of its 1 animations"));
  EXPECT_EQ(p.tween->onComplete.count(), 0);
}
