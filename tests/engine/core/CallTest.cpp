/*
 * Checks calls scheduled by a registered name: when they fire, how they repeat and what ends them.
 * A small behaviour registers a callback that notes the game time in a vector owned by the test.
 * Each test then advances a world by hand and reads that vector or the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Caller : public Behaviour {
 public:
  // Refers to the test's own vector, so the noted times can still be read once the behaviour is
  // gone.
  std::vector<float>& times;
  explicit Caller(std::vector<float>& t) : times(t) {
    registerCall("Ping", [this] { times.push_back(Time::time()); });
  }
};
}  // namespace

TEST(CallsByName, DelayRepeatCancelAndLifetime) {
  std::vector<float> times;
  TestWorld w(0.01);
  GameObject* o = nullptr;
  Caller* c = nullptr;
  w.load([&] {
    o = &createObject("c");
    c = o->addComponent<Caller>(times);
  });

  // Delay counts game time: at time scale 0.5 a 1 s call comes after 2 s of clock time.
  Time::setTimeScale(0.5f);
  c->callLater("Ping", 1.0f);
  EXPECT_TRUE(c->isCallPending("Ping"));
  w.run(1.9);
  EXPECT_TRUE(c->times.empty());
  // The first run gives 1.9 * 0.5 = 0.95 s of game time, just short of the delay; this one brings
  // it to 1.025 s.
  w.run(0.15);
  ASSERT_EQ(c->times.size(), 1u);
  EXPECT_NEAR(c->times[0], 1.0f, 0.011f);
  EXPECT_FALSE(c->isCallPending("Ping"));
  Time::setTimeScale(1.0f);

  // Repeating, surviving the behaviour being disabled and its object switched off.
  c->times.clear();
  c->callRepeating("Ping", 0.5f, 0.25f);
  c->setEnabled(false);
  o->setActive(false);
  w.run(1.02);
  EXPECT_EQ(c->times.size(), 3u);  // 0.5, 0.75, 1.0
  c->cancelCall("Ping");
  w.run(1.0);
  EXPECT_EQ(c->times.size(), 3u);

  // Ends with destruction.
  o->setActive(true);
  c->callLater("Ping", 0.1f);
  destroy(o);
  w.run(0.5);
  EXPECT_EQ(times.size(), 3u);
}

TEST(CallsByName, UnknownNameIsLoggedAndNothingIsScheduled) {
  std::vector<float> times;
  TestWorld w;
  Caller* c = nullptr;
  w.load([&] { c = createObject("c").addComponent<Caller>(times); });
  LogCapture log;
  c->callLater("Nope", 0.1f);
  EXPECT_FALSE(c->isCallPending());
  EXPECT_TRUE(log.contains(LogLevel::Error, "Nope"));
}
