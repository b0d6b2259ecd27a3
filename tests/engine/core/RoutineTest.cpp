/*
 * Checks when coroutine routines resume and what ends them. The coroutines at the top leave marks
 * in variables owned by the test, such as a list of steps, a tick count or an end time. A Host
 * starts them, the world is stepped by hand, and the marks show how far each routine got. Because
 * a routine runs up to its first wait inside startRoutine, the expected counts include that first
 * stretch. The later tests cover refused starts, waits that are not finite and conditions that
 * throw.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Host : public Behaviour {};

struct Trace {
  std::vector<std::string> steps;
};

// Adds a step after each kind of wait, so the last entry tells which wait the routine is in. The
// trace and the flag are held by reference across the waits and must outlive the routine.
Routine waitKinds(Trace& t, bool& flag) {
  t.steps.push_back("begin");
  co_await NextFrame();
  t.steps.push_back("frame");
  co_await Seconds(0.5);
  t.steps.push_back("seconds");
  co_await RealSeconds(0.25);
  t.steps.push_back("real");
  co_await NextPhysicsStep();
  t.steps.push_back("physics");
  co_await EndOfFrame();
  t.steps.push_back("endframe");
  co_await Until([&] { return flag; });
  t.steps.push_back("until");
}

Routine child(Trace& t) {
  t.steps.push_back("child-begin");
  co_await Seconds(0.1);
  t.steps.push_back("child-end");
}
Routine parent(Trace& t) {
  t.steps.push_back("parent-begin");
  co_await child(t);
  t.steps.push_back("parent-end");
}

// Counts before it waits, so the start itself is one tick and n frames later the count is n + 1.
Routine forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

// Writes endedAt only after the wait is over; a routine that is still waiting leaves the caller's
// value of -1 in place.
Routine timed(double& endedAt, bool real, double s) {
  if (real)
    co_await RealSeconds(s);
  else
    co_await Seconds(s);
  endedAt = Time::realtimeSinceStartup();
}
}  // namespace

TEST(Routines, EachWaitKindResumesAtItsMoment) {
  TestWorld w(0.05);
  Host* h = nullptr;
  w.load([&] { h = createObject("h").addComponent<Host>(); });
  Trace t;
  bool flag = false;
  h->startRoutine(waitKinds(t, flag));
  // Runs synchronously to its first wait.
  EXPECT_EQ(t.steps, std::vector<std::string>{"begin"});
  w.step();
  EXPECT_EQ(t.steps.back(), "frame");
  // The half second wait began in the frame just stepped, so 0.45 s leaves it one 0.05 s frame
  // short and the next 0.1 s takes it past its end.
  w.run(0.45);
  EXPECT_EQ(t.steps.back(), "frame");
  w.run(0.1);
  EXPECT_EQ(t.steps.back(), "seconds");
  w.run(0.3);
  EXPECT_EQ(t.steps.back(), "endframe");  // real wait, next physics step, then end of that frame
  w.run(1.0);
  EXPECT_EQ(t.steps.back(), "endframe");
  flag = true;
  w.step();
  EXPECT_EQ(t.steps.back(), "until");
}

TEST(Routines, GameTimeAgainstRealTimeUnderTimeScale) {
  struct Case {
    float scale;
    bool real;
    double wait;
    double expectEnd;  // clock seconds from start; < 0 never
  };
  // A game time wait of 1 s takes 1 / 0.5 = 2 s of clock time at half scale and does not end at
  // scale 0, while a real time wait takes 1 s at either scale.
  const Case cases[] = {
      {1.0f, false, 1.0, 1.0}, {0.5f, false, 1.0, 2.0}, {0.0f, false, 1.0, -1}, {0.0f, true, 1.0, 1.0}, {0.5f, true, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    TestWorld w(0.01);
    Host* h = nullptr;
    w.load([&] { h = createObject("h").addComponent<Host>(); });
    Time::setTimeScale(c.scale);
    double endedAt = -1;
    h->startRoutine(timed(endedAt, c.real, c.wait));
    // Runs past the latest expected end, 2 s, so an endedAt that is still negative means the wait
    // did not end in time.
    w.run(3.0);
    if (c.expectEnd < 0)
      EXPECT_LT(endedAt, 0) << "scale " << c.scale;
    else
      EXPECT_NEAR(endedAt, c.expectEnd, 0.025) << "scale " << c.scale << " real " << c.real;
    Time::setTimeScale(1.0f);
  }
}

TEST(Routines, NestedRoutineResumesItsParentInTheFrameItEnds) {
  TestWorld w(0.05);
  Host* h = nullptr;
  w.load([&] { h = createObject("h").addComponent<Host>(); });
  Trace t;
  h->startRoutine(parent(t));
  // The child also starts inside startRoutine: awaiting it runs it at once up to its own first
  // wait.
  EXPECT_EQ(t.steps, (std::vector<std::string>{"parent-begin", "child-begin"}));
  w.run(0.15);
  EXPECT_EQ(t.steps, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST(Routines, EndByHandleByOwnerSwitchedOffOrDestroyed) {
  TestWorld w;
  Host* h = nullptr;
  GameObject* o = nullptr;
  w.load([&] {
    o = &createObject("h");
    h = o->addComponent<Host>();
  });
  int a = 0, b = 0, c = 0;
  RoutineHandle ra = h->startRoutine(forever(a));
  w.step(2);
  // One tick from the start and one from each of the two frames.
  EXPECT_EQ(a, 3);
  h->stopRoutine(ra);
  EXPECT_FALSE(h->isRoutineRunning(ra));
  w.step(2);
  EXPECT_EQ(a, 3);

  // The owner's object switched off ends it for good, even when switched on again.
  h->startRoutine(forever(b));
  o->setActive(false);
  o->setActive(true);
  w.step(2);
  // Only the tick from the start: the routine ended when the object was switched off, before a
  // frame came.
  EXPECT_EQ(b, 1);

  // Disabling the behaviour alone does not end it.
  h->startRoutine(forever(c));
  h->setEnabled(false);
  w.step(2);
  EXPECT_EQ(c, 3);
  destroy(o);
  w.step(3);
  EXPECT_EQ(c, 4);  // ran in the destroy frame, then ended
}

TEST(Routines, StartingOnAnInactiveObjectIsLoggedAndIgnored) {
  TestWorld w;
  Host* h = nullptr;
  w.load([&] {
    auto& o = createObject("h");
    h = o.addComponent<Host>();
    o.setActive(false);
  });
  LogCapture log;
  int n = 0;
  EXPECT_EQ(h->startRoutine(forever(n)), 0u);
  // Still zero, so the body did not even run to its first wait.
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(log.contains(LogLevel::Error, "inactive"));
}

namespace {
Routine waitFor(bool real, double s, bool& after) {
  if (real)
    co_await RealSeconds(s);
  else
    co_await Seconds(s);
  after = true;
}

// The condition is taken by value, so the coroutine keeps its own copy after the call that created
// it has returned.
Routine untilThen(std::function<bool()> p, bool& after) {
  co_await Until(std::move(p));
  after = true;
}
}  // namespace

TEST(Routines, WaitsThatAreNotFiniteEndAtOnceWithAWarning) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    bool real;
    double seconds;
  } cases[] = {{false, nan}, {false, inf}, {false, -inf}, {true, nan}, {true, inf}};
  for (const auto& c : cases) {
    TestWorld w;
    Host* h = nullptr;
    w.load([&] { h = createObject("h").addComponent<Host>(); });
    LogCapture log;
    bool after = false;
    h->startRoutine(waitFor(c.real, c.seconds, after));
    // No frame has been stepped, so the flag can only be true if the wait let the routine go on
    // inside startRoutine.
    EXPECT_TRUE(after) << (c.real ? "RealSeconds " : "Seconds ") << c.seconds;
    EXPECT_TRUE(log.contains(LogLevel::Warning, "not finite")) << c.seconds;
  }
}

TEST(Routines, AThrowingWaitConditionIsLoggedAndEndsTheRoutine) {
  TestWorld w;
  Host* h = nullptr;
  w.load([&] { h = createObject("h").addComponent<Host>(); });
  int calls = 0;
  bool after = false;
  // Passes when the routine starts, throws when the scheduler asks again.
  RoutineHandle r = h->startRoutine(untilThen(
      [&]() -> bool {
        if (++calls > 1) throw std::runtime_error("sensor gone");
        return false;
      },
      after));
  LogCapture log;
  w.step(3);
  EXPECT_TRUE(log.contains(LogLevel::Error, "sensor gone"));
  EXPECT_FALSE(after);
  EXPECT_FALSE(h->isRoutineRunning(r));
  // One call at the start and one in the first step, which threw; the two steps after it do not
  // ask again.
  EXPECT_EQ(calls, 2);
}
