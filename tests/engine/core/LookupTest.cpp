#include <gtest/gtest.h>

#include <memory>

#include "engine/core/TestWorld.h"

using namespace engine;

namespace {
struct Part : Behaviour {};
struct Wheel : Part {};
struct Lamp final : Part {};
struct Other : Behaviour {};
struct Mark : Component {};
struct Ticker : Behaviour {
  int frames = 0;
  void onFrame() override { ++frames; }
};

// What a walk of the whole hierarchy finds, the order lookups by type must keep.
template <class T>
std::vector<T*> walked(bool includeInactive) {
  std::vector<T*> out;
  Engine::current().forEachObject(
      [&](GameObject& o) {
        for (T* c : o.getComponents<T>()) out.push_back(c);
      },
      includeInactive);
  return out;
}

void expectSameAsAWalk(const char* when) {
  SCOPED_TRACE(when);
  for (bool inactive : {false, true}) {
    EXPECT_EQ(findObjectsOfType<Part>(inactive), walked<Part>(inactive)) << "inactive " << inactive;
    EXPECT_EQ(findObjectsOfType<Wheel>(inactive), walked<Wheel>(inactive));
    EXPECT_EQ(findObjectsOfType<Transform>(inactive), walked<Transform>(inactive));
    const auto parts = walked<Part>(inactive);
    EXPECT_EQ(findObjectOfType<Part>(inactive), parts.empty() ? nullptr : parts.front());
  }
}
}  // namespace

TEST(Lookups, ByTypeFindWhatAWalkOfTheHierarchyFindsInItsOrder) {
  TestWorld w;
  GameObject *truck = nullptr, *shed = nullptr, *spare = nullptr;
  w.load([&] {
    truck = &createObject("truck");
    truck->addComponent<Other>();
    truck->addComponent<Lamp>();
    for (const char* n : {"fl", "fr", "rl", "rr"}) createObject(n, &truck->transform()).addComponent<Wheel>();
    shed = &createObject("shed");
    shed->addComponent<Part>();
    spare = &createObject("spare", &shed->transform());
    spare->addComponent<Wheel>();
    spare->setActive(false);
  });
  expectSameAsAWalk("loaded");

  // A component added later on an object that stands earlier, two of one type on one object.
  truck->addComponent<Wheel>();
  truck->transform().find("fl")->gameObject().addComponent<Part>();
  expectSameAsAWalk("components added");

  // Moved under another parent, kept across loads, destroyed.
  truck->transform().find("rr")->setParent(&shed->transform());
  GameObject& kept = createObject("kept");
  kept.addComponent<Lamp>();
  keepAcrossLoads(&kept);
  destroyImmediate(&truck->transform().find("fr")->gameObject());
  destroy(truck->getComponent<Lamp>());
  w.step();
  expectSameAsAWalk("moved, kept and destroyed");

  spare->setActive(true);
  w.load([] { createObject("fresh").addComponent<Wheel>(); }, "Again", 91);
  expectSameAsAWalk("after a scene load");
  EXPECT_EQ(findObjectsOfType<Lamp>(), std::vector<Lamp*>{kept.getComponent<Lamp>()});
}

// Tests run two engines at once; a component added to the first engine's object while the second is
// current belongs to the first: it is in the first's index and ticks with it, and neither breaks
// when the engines go.
TEST(Lookups, TwoEnginesAtOnceKeepTheirIndicesApart) {
  auto first = std::make_unique<TestWorld>();
  GameObject* o = nullptr;
  first->load([&] { o = &createObject("o"); });
  {
    TestWorld second;
    second.load([] { createObject("p").addComponent<Mark>(); });
    o->addComponent<Mark>();
    o->addComponent<Ticker>();
    EXPECT_EQ(findObjectsOfType<Mark>().size(), 1u);  // the second engine's own
  }
  EXPECT_EQ(findObjectsOfType<Mark>(), std::vector<Mark*>{o->getComponent<Mark>()});
  // The behaviour ticks with the engine its object lives in.
  first->step(3);
  EXPECT_GT(o->getComponent<Ticker>()->frames, 0);
  o->getComponent<Ticker>()->setEnabled(false);
  const int frames = o->getComponent<Ticker>()->frames;
  first->step();
  EXPECT_EQ(o->getComponent<Ticker>()->frames, frames);
  destroyImmediate(o);
  first.reset();
}
