/*
 * Checks that a Ref tests false once its object or component is destroyed, be it at the end of the
 * frame, after a delay, at once or through a scene load. The raw pointers and references beside
 * the Refs serve only to set up each case. The last tests cover misuse, which must be logged, and
 * events, which must skip listeners bound to a gone target.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {
class Manager : public Behaviour {
 public:
  static Ref<Manager> instance;
  void onWake() override { instance = Ref<Manager>(this); }
};
// Being static, this handle outlives the scene that set it, which is the case the scene load test
// needs.
Ref<Manager> Manager::instance;
}  // namespace

TEST(Handles, DestroyedObjectsAndComponentsTestFalse) {
  TestWorld w;
  w.load([] {});
  GameObject& a = createObject("a");
  GameObject& child = createObject("child", &a.transform());
  auto* comp = child.addComponent<Behaviour>();
  Ref<GameObject> ra(a), rchild(child);
  Ref<Behaviour> rcomp(comp);

  // End of frame: still there for the rest of the frame, gone after it.
  destroy(&a);
  EXPECT_TRUE(ra);
  w.step();
  EXPECT_FALSE(ra);
  // Only the parent was passed to destroy, but its child and the child's component go with it.
  EXPECT_FALSE(rchild);
  EXPECT_FALSE(rcomp);

  // After a delay in game time.
  GameObject& b = createObject("b");
  Ref<GameObject> rb(b);
  destroy(&b, 0.5f);
  w.run(0.4);
  EXPECT_TRUE(rb);
  w.run(0.2);
  EXPECT_FALSE(rb);

  // Immediate.
  GameObject& c = createObject("c");
  Ref<GameObject> rc(c);
  destroyImmediate(&c);
  EXPECT_FALSE(rc);

  // A single component.
  GameObject& d = createObject("d");
  Ref<Behaviour> rd(d.addComponent<Behaviour>());
  destroy(d.getComponent<Behaviour>());
  w.step();
  EXPECT_FALSE(rd);
  EXPECT_EQ(d.getComponent<Behaviour>(), nullptr);
}

TEST(Handles, StaticInstanceFromAnOldSceneTestsFalseAfterTheNextLoad) {
  TestWorld w;
  w.load([] { createObject("m").addComponent<Manager>(); });
  EXPECT_TRUE(Manager::instance);
  SceneList::add(91, "Other", [] {});
  // The name differs in case from the one added above and still finds that scene; the switch
  // happens during the next step.
  SceneManager::loadScene("other");
  w.step();
  EXPECT_FALSE(Manager::instance);
  EXPECT_EQ(SceneManager::activeScene().name, "Other");
}

TEST(Handles, MisuseIsLoggedAndIgnored) {
  TestWorld w;
  w.load([] {});
  LogCapture log;
  GameObject& a = createObject("a");
  auto* b = a.addComponent<Behaviour>();
  destroyImmediate(&a);
  destroy(Ref<GameObject>());  // a gone object
  EXPECT_EQ(b->startRoutine(Routine()), 0u);
  Ref<GameObject> none;
  destroy(none);
  EXPECT_GE(log.count("missing or already destroyed"), 2);
  w.step();
}

TEST(Events, GoneTargetsAreSkippedAndAThrowingListenerIsLogged) {
  TestWorld w;
  w.load([] {});
  Event<int> e;
  int sum = 0;
  GameObject& target = createObject("target");
  e.bind(target, [&](int v) { sum += v; });
  e.addListener([](int) { throw std::runtime_error("boom"); });
  ListenerToken later = e.addListener([&](int v) { sum += 10 * v; });
  LogCapture log;
  e.invoke(1);
  // 1 from the bound listener plus 10 * 1 from the last one, which still runs although the
  // listener before it threw.
  EXPECT_EQ(sum, 11);
  EXPECT_TRUE(log.contains(LogLevel::Error, "boom"));
  destroyImmediate(&target);
  e.removeListener(later);
  e.invoke(1);
  EXPECT_EQ(sum, 11);
}
