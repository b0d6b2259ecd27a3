#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
using Lines = std::vector<std::string>;

// root (A) -> child (B, disabled behaviour C) ; inactive (D) -> grandchild (E) ; second root (F)
struct Fixture {
  Journal j;
  GameObject* root = nullptr;
  GameObject* inactive = nullptr;
  Recorder* c = nullptr;
  void build() {
    root = &createObject("root");
    root->addComponent<Recorder>(j, "A");
    auto& child = createObject("child", &root->transform());
    child.addComponent<Recorder>(j, "B");
    c = child.addComponent<Recorder>(j, "C");
    c->setEnabled(false);
    inactive = &createObject("inactive", &root->transform());
    inactive->setActive(false);
    inactive->addComponent<Recorder>(j, "D");
    auto& grand = createObject("grand", &inactive->transform());
    grand.addComponent<Recorder>(j, "E");
    createObject("second").addComponent<Recorder>(j, "F");
  }
};
}  // namespace

TEST(Lifecycle, OrderOfMomentsOverANestedScene) {
  Fixture f;
  TestWorld w(0.02);  // every frame has exactly one physics step
  w.load([&] { f.build(); });

  // Wake and enable come inside the load, in hierarchy order, components in the order added;
  // a disabled behaviour wakes but does not enable; inactive objects do neither.
  EXPECT_EQ(f.j.lines, (Lines{"A:wake", "A:enable", "B:wake", "B:enable", "C:wake", "F:wake", "F:enable"}));

  f.j.clear();
  w.step();
  EXPECT_EQ(f.j.lines, (Lines{"A:start", "B:start", "F:start", "A:physics", "B:physics", "F:physics", "A:frame",
                              "B:frame", "F:frame", "A:afterframe", "B:afterframe", "F:afterframe"}));

  // Switching an object on wakes its subtree then and there.
  f.j.clear();
  f.inactive->setActive(true);
  EXPECT_EQ(f.j.lines, (Lines{"D:wake", "D:enable", "E:wake", "E:enable"}));

  // Enabling the disabled behaviour: enable now, start at the next frame, before its physics step.
  f.j.clear();
  f.c->setEnabled(true);
  EXPECT_EQ(f.j.lines, (Lines{"C:enable"}));
  f.j.clear();
  w.step();
  EXPECT_EQ(f.j.only("start"), (Lines{"D:start", "E:start", "C:start"}));
  EXPECT_LT(std::find(f.j.lines.begin(), f.j.lines.end(), "C:start") - f.j.lines.begin(),
            std::find(f.j.lines.begin(), f.j.lines.end(), "C:physics") - f.j.lines.begin());

  // Switching the root off disables the whole subtree; nothing runs on it after.
  f.j.clear();
  f.root->setActive(false);
  EXPECT_EQ(f.j.lines, (Lines{"A:disable", "B:disable", "C:disable", "D:disable", "E:disable"}));
  f.j.clear();
  w.step();
  EXPECT_EQ(f.j.lines, (Lines{"F:physics", "F:frame", "F:afterframe"}));

  // Back on: enable again but no second wake or start.
  f.j.clear();
  f.root->setActive(true);
  w.step();
  EXPECT_TRUE(f.j.only("wake").empty());
  EXPECT_TRUE(f.j.only("start").empty());
  EXPECT_EQ(f.j.only("enable").size(), 5u);
}

TEST(Lifecycle, InstantiateWakesInsideTheCallEvenWhenDisabled) {
  Journal j;
  TestWorld w;
  w.load([] {});
  Template t = makeTemplate("Thing", [&](GameObject& root) {
    root.addComponent<Recorder>(j, "R");
    auto* off = root.addComponent<Recorder>(j, "Off");
    off->setEnabled(false);
    createObject("kid", &root.transform()).addComponent<Recorder>(j, "K");
    j.add("built");
  });
  GameObject* o = instantiate(t, Vec3(1, 2, 3), kIdentity);
  ASSERT_NE(o, nullptr);
  // Nothing wakes while the tree is built; then everything wakes before instantiate returns.
  EXPECT_EQ(j.lines, (Lines{"built", "R:wake", "R:enable", "Off:wake", "K:wake", "K:enable"}));
  EXPECT_EQ(o->transform().position(), Vec3(1, 2, 3));
}

TEST(Lifecycle, StartComesBeforeTheFirstPhysicsStepAndFrame) {
  Journal j;
  TestWorld w(0.05);  // two or three physics steps per frame
  w.load([&] { createObject("a").addComponent<Recorder>(j, "A"); });
  j.clear();
  w.step();
  ASSERT_GE(j.lines.size(), 3u);
  EXPECT_EQ(j.lines[0], "A:start");
  EXPECT_EQ(j.lines[1], "A:physics");
  EXPECT_EQ(j.only("start").size(), 1u);
}

TEST(Lifecycle, AddComponentOnALiveObjectWakesAtOnce) {
  Journal j;
  TestWorld w;
  w.load([] { createObject("a"); });
  GameObject* a = GameObject::find("a");
  ASSERT_NE(a, nullptr);
  a->addComponent<Recorder>(j, "N");
  EXPECT_EQ(j.lines, (Lines{"N:wake", "N:enable"}));
}

namespace {
// Busy at the physics step only, and at the frame only.
struct Stepper : Behaviour {
  Journal& j;
  explicit Stepper(Journal& journal) : j(journal) {}
  void onPhysicsStep() override { j.add("P:physics"); }
};
struct Framer : Behaviour {
  Journal& j;
  explicit Framer(Journal& journal) : j(journal) {}
  void onFrame() override { j.add("R:frame"); }
};
}  // namespace

// Behaviours with nothing to do at a moment drop out of it; those that have still get it in their order,
// through switching off and on again and the loss of their neighbours.
TEST(Lifecycle, EachMomentReachesTheBehavioursThatDoSomethingThen) {
  Journal j;
  TestWorld w(0.02);
  Stepper* p = nullptr;
  Framer* r = nullptr;
  GameObject* idle = nullptr;
  w.load([&] {
    createObject("a").addComponent<Recorder>(j, "A");
    p = createObject("p").addComponent<Stepper>(j);
    idle = &createObject("idle");
    idle->addComponent<Behaviour>();
    r = createObject("r").addComponent<Framer>(j);
    createObject("b").addComponent<Recorder>(j, "B");
  });
  const Lines all{"A:physics", "P:physics", "B:physics", "A:frame", "R:frame", "B:frame", "A:afterframe", "B:afterframe"};
  w.step();
  for (int i = 0; i < 3; ++i) {
    j.clear();
    w.step();
    EXPECT_EQ(j.lines, all) << "frame " << i;
  }
  p->setEnabled(false);
  r->gameObject().setActive(false);
  j.clear();
  w.step();
  EXPECT_EQ(j.lines, (Lines{"A:physics", "B:physics", "A:frame", "B:frame", "A:afterframe", "B:afterframe"}));
  // Back on, they come after those that stayed, as any behaviour switched on does.
  p->setEnabled(true);
  r->gameObject().setActive(true);
  destroyImmediate(idle);
  j.clear();
  w.step();
  EXPECT_EQ(j.lines, (Lines{"A:physics", "B:physics", "P:physics", "A:frame", "B:frame", "R:frame", "A:afterframe",
                            "B:afterframe"}));
  destroyImmediate(&p->gameObject());
  j.clear();
  w.step();
  EXPECT_EQ(j.lines, (Lines{"A:physics", "B:physics", "A:frame", "B:frame", "R:frame", "A:afterframe", "B:afterframe"}));
}
