// The driver's list upkeep: the pruning rule and the nearest choice.
#include "race/ai/AiTargets.h"

#include "AiWorld.h"
#include "race/ai/NWH_AIBrakeZone.h"

using namespace engine;
using namespace ai;

namespace {

// Checks the two list operations the driver's target upkeep rests on, pruneEntries and
// closestEntry, with brake zones placed at known distances from the origin. Each test fills a list
// first and only then destroys or deactivates some of the objects, so the function under test
// meets entries that went bad while listed.
class AiTargets : public ai_test::AiWorld {
 protected:
  Ref<NWH_AIBrakeZone> zone(const std::string& name, Vec3 pos) {
    GameObject& o = createObject(name);
    o.transform().setPosition(pos);
    return Ref<NWH_AIBrakeZone>(o.addComponent<NWH_AIBrakeZone>());
  }
  // A Ref whose object was destroyed tests false, so it is printed as "<gone>" instead of being
  // dereferenced.
  static std::vector<std::string> names(const std::vector<Ref<NWH_AIBrakeZone>>& list) {
    std::vector<std::string> out;
    for (const auto& z : list) out.push_back(z ? z->gameObject().name : "<gone>");
    return out;
  }
};

}  // namespace

TEST_F(AiTargets, PruningDropsGoneOffAndFarEntriesInOnePass) {
  std::vector<Ref<NWH_AIBrakeZone>> list = {
      zone("a", {10, 0, 0}),      zone("gone1", {0, 0, 5}), zone("gone2", {0, 0, 6}), zone("edge", {220, 0, 0}),
      zone("far", {220.1f, 0, 0}), zone("off", {0, 0, 1}),   zone("b", {0, 0, -50}),
  };
  // Two gone entries sit side by side, which would expose a loop that skips the element after each
  // removal.
  destroyImmediate(&list[1]->gameObject());
  destroyImmediate(&list[2]->gameObject());
  list[5]->gameObject().setActive(false);

  // The limit is 220: "far" at 220.1 goes, while "off" at distance 1 goes only because it is
  // inactive.
  pruneEntries(list, Vec3(0.0f), 200.0f * 1.1f);
  // The one at exactly 1.1 x the radius stays; the rest keep their order.
  EXPECT_EQ(names(list), (std::vector<std::string>{"a", "edge", "b"}));
}

TEST_F(AiTargets, NearestIsStrictlyNearerSoTheEarliestWinsATie) {
  std::vector<Ref<NWH_AIBrakeZone>> list = {zone("far", {0, 0, 40}), zone("tieA", {0, 0, 12}),
                                            zone("tieB", {12, 0, 0}), zone("gone", {0, 0, 1})};
  // The destroyed zone stood at distance 1 and would win if gone entries were measured.
  destroyImmediate(&list[3]->gameObject());
  EXPECT_EQ(closestEntry(list, Vec3(0.0f))->gameObject().name, "tieA");

  std::swap(list[1], list[2]);
  EXPECT_EQ(closestEntry(list, Vec3(0.0f))->gameObject().name, "tieB");

  EXPECT_FALSE(closestEntry(std::vector<Ref<NWH_AIBrakeZone>>{}, Vec3(0.0f)));
}
