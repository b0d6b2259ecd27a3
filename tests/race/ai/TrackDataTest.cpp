// Waypoints, brake zones, their containers and the track builder that places them.
#include <algorithm>

#include "AiWorld.h"
#include "engine/core/Gizmos.h"
#include "engine/core/Layers.h"
#include "race/ai/NWH_AIBrakeZone.h"
#include "race/ai/NWH_AIBrakeZonesContainer.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_SpeedBoost.h"
#include "race/ai/NWH_SteeringBoost.h"
#include "race/ai/NWH_Waypoint.h"
#include "race/ai/TrackAiBuilder.h"

using namespace engine;

namespace {

using TrackData = ai_test::AiWorld;

// Tests the track's AI data from hand-made scenes up to the builder that creates it from a layout.
// A typical test sets up its objects inside world.load, steps the world once so the components can
// do their start work, and then reads back the collected lists, derived speeds, layers or drawn
// shapes. Waypoint lists are compared by object name, which shows both membership and order, with
// a destroyed entry appearing as "<gone>".
std::vector<std::string> names(const std::vector<Ref<NWH_Waypoint>>& list) {
  std::vector<std::string> out;
  for (const auto& w : list) out.push_back(w ? w->gameObject().name : "<gone>");
  return out;
}

// Returns the object and not the component, so callers can hang further waypoints under its
// transform or switch it off.
GameObject& waypoint(const std::string& name, Transform* parent, Vec3 pos = Vec3(0.0f)) {
  GameObject& o = createObject(name, parent);
  o.transform().setPosition(pos);
  o.addComponent<NWH_Waypoint>();
  return o;
}

}  // namespace

TEST_F(TrackData, ContainerCollectsActiveWaypointsDepthFirstOnStart) {
  NWH_AIWaypointsContainer* container = nullptr;
  NWH_Waypoint* stale = nullptr;
  world.load([&] {
    GameObject& root = createObject("Waypoints");
    root.addComponent<NWH_Waypoint>();  // on the container itself: first
    waypoint("W1", &root.transform());
    GameObject& w2 = waypoint("W2", &root.transform());
    // Nested under W2, so depth-first order puts it before W3; a level-by-level walk would put it
    // last.
    waypoint("W2a", &w2.transform());
    waypoint("W3", &root.transform());
    GameObject& off = waypoint("Off", &root.transform());
    off.setActive(false);
    stale = off.getComponent<NWH_Waypoint>();
    container = root.addComponent<NWH_AIWaypointsContainer>();
    // The prefilled entry points to the inactive waypoint, so keeping or appending to the old list
    // would leave "Off" in the result.
    container->waypoints = {Ref<NWH_Waypoint>(stale)};  // whatever the scene stored is replaced
  });
  world.step();
  EXPECT_EQ(names(container->waypoints), (std::vector<std::string>{"Waypoints", "W1", "W2", "W2a", "W3"}));
}

TEST_F(TrackData, InactiveWaypointIsLeftOut) {
  NWH_AIWaypointsContainer* container = nullptr;
  world.load([&] {
    GameObject& root = createObject("Waypoints");
    waypoint("W1", &root.transform());
    // Switched off between two active siblings, so the list must close the gap and keep no empty
    // entry.
    waypoint("W2", &root.transform()).setActive(false);
    waypoint("W3", &root.transform());
    container = root.addComponent<NWH_AIWaypointsContainer>();
  });
  world.step();
  EXPECT_EQ(names(container->waypoints), (std::vector<std::string>{"W1", "W3"}));
}

TEST_F(TrackData, BrakeZoneTargetSpeedIsAFifthOfItsSpeed) {
  LogCapture log;
  NWH_AIBrakeZone* zone = nullptr;
  world.load([&] {
    zone = createObject("Zone").addComponent<NWH_AIBrakeZone>();
    zone->speed = 75.0f;
    // A value that differs from the expected 75 / 5 = 15, which proves that the stored target
    // speed is overwritten.
    zone->targetSpeed = 3.0f;  // never reaches the driver
  });
  world.step();
  EXPECT_FLOAT_EQ(zone->targetSpeed, 15.0f);
  EXPECT_TRUE(log.contains(LogLevel::Info, "New Target Speed !!!!!!!!!!!!!!!!!!!!!!!!!!!! 15"));

  // Created in the running world with its speed untouched; a target of 10 means the default speed
  // is 50 under the same rule.
  NWH_AIBrakeZone* fallback = createObject("Default").addComponent<NWH_AIBrakeZone>();
  world.step();
  EXPECT_FLOAT_EQ(fallback->targetSpeed, 10.0f);
}

TEST_F(TrackData, ListedBrakeZonesLeaveTheRays) {
  GameObject* listed = nullptr;
  GameObject* unlisted = nullptr;
  world.load([&] {
    listed = &box("Listed", {0, 0, 10}, {4, 2, 4});
    unlisted = &box("Unlisted", {0, 0, 20}, {4, 2, 4});
    // A layer set by hand, so any change to a zone outside the list would be noticed.
    unlisted->layer = 5;
    auto* container = createObject("Zones").addComponent<NWH_AIBrakeZonesContainer>();
    // The empty second entry must be passed over without stopping the work on the list.
    container->brakeZones = {Ref<Transform>(&listed->transform()), Ref<Transform>()};
  });
  // No step has run yet, so the layer must already be changed when the load returns.
  EXPECT_EQ(listed->layer, kIgnoreRaycastLayer);
  EXPECT_EQ(unlisted->layer, 5);
}

TEST_F(TrackData, ContainersDrawTheirGizmos) {
  NWH_AIWaypointsContainer* waypoints = nullptr;
  NWH_AIBrakeZonesContainer* zones = nullptr;
  world.load([&] {
    GameObject& root = createObject("Waypoints");
    for (int i = 0; i < 3; ++i) waypoint("W" + std::to_string(i), &root.transform(), {0, 0, 10.0f * i});
    waypoints = root.addComponent<NWH_AIWaypointsContainer>();
    GameObject& z = box("Zone", {5, 0, 0}, {2, 3, 4});
    // Only x is scaled, which lets the matrix check below tell scale apart from the box size.
    z.transform().setLocalScale({2, 1, 1});
    zones = createObject("Zones").addComponent<NWH_AIBrakeZonesContainer>();
    zones->brakeZones = {Ref<Transform>(&z.transform())};
  });
  // The waypoints container draws from its collected list, so it needs this step before
  // onEditorDraw.
  world.step();
  Gizmos::clear();
  Gizmos::setCapture(true);
  waypoints->onEditorDraw();
  // Takes a copy, because the buffer is cleared before the zones draw into it.
  const auto items = Gizmos::items();
  Gizmos::clear();
  zones->onEditorDraw();
  const auto boxes = Gizmos::items();
  Gizmos::setCapture(false);
  Gizmos::clear();

  auto count = [&](Gizmos::Shape s) {
    return std::count_if(items.begin(), items.end(), [s](const Gizmos::Item& i) { return i.shape == s; });
  };
  EXPECT_EQ(count(Gizmos::Shape::Sphere), 3);
  EXPECT_EQ(count(Gizmos::Shape::WireSphere), 3);
  EXPECT_EQ(count(Gizmos::Shape::Line), 3);  // two links and the closing one
  // The closing link is drawn last and runs from the final waypoint back to the first.
  EXPECT_EQ(items.back().a, Vec3(0, 0, 20));
  EXPECT_EQ(items.back().b, Vec3(0, 0, 0));

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].shape, Gizmos::Shape::Cube);
  // The cube carries the collider's unscaled size; scale and position come from the matrix. Local
  // x = 1 therefore lands at 5 + 1 * 2 = 7.
  EXPECT_EQ(boxes[0].b, Vec3(2, 3, 4));
  EXPECT_FLOAT_EQ(boxes[0].color.a, 0.25f);
  EXPECT_EQ(Vec3(boxes[0].matrix * Vec4(1, 0, 0, 1)), Vec3(7, 0, 0));  // turned and scaled with the zone
}

TEST_F(TrackData, BuilderPlacesTheTrackAiData) {
  // Capturing starts before the load, since the builder logs its warnings while it runs there.
  LogCapture log;
  ai::TrackAiObjects built;
  world.load([&] {
    ai::TrackAiLayout layout;
    // The third point has no usable position and is dropped, while the fourth has a good position
    // with a bad speed and radius and is kept.
    layout.centreLine = {{{0, 0, 0}, 100, 30}, {{0, 0, 50}, 40, 12}, {{Vec3(NAN)}, 100, 30}, {{50, 0, 50}, -1, 0}};
    // The second box has a width of 0, which is enough to reject it although its other sides are
    // 1.
    layout.brakeZones = {{{{0, 0, 45}, 0, {10, 4, 2}}, 75, 25}, {{{0, 0, 0}, 0, {0, 1, 1}}, 50, 30}};
    layout.speedBoosts = {{{{0, 0, 20}, 0, {10, 4, 2}}, 2.5f}};
    layout.steeringBoosts = {{{0, 0, 30}, 0, {10, 4, 2}}, {{0, 0, 40}, 0, {10, 4, 2}}};
    built = ai::buildTrackAi(layout);
  });
  world.step();

  ASSERT_TRUE(built.waypoints);
  const auto& list = built.waypoints->waypoints;
  ASSERT_EQ(list.size(), 3u);  // the NaN point is left out
  EXPECT_EQ(list[1]->transform().position(), Vec3(0, 0, 50));
  EXPECT_FLOAT_EQ(list[1]->targetSpeed, 40.0f);
  EXPECT_FLOAT_EQ(list[1]->radius, 12.0f);
  // Index 2 is the layout's fourth point, moved up by the dropped one.
  EXPECT_FLOAT_EQ(list[2]->targetSpeed, 100.0f);  // bad values keep the defaults
  EXPECT_FLOAT_EQ(list[2]->radius, 30.0f);

  ASSERT_TRUE(built.brakeZones);
  ASSERT_EQ(built.brakeZones->brakeZones.size(), 1u);  // the zero-sized box is left out
  GameObject& zone = built.brakeZones->brakeZones[0]->gameObject();
  // The layout's 75 is the zone's speed, so the target becomes 75 / 5 = 15 once the zone has
  // started.
  EXPECT_FLOAT_EQ(zone.getComponent<NWH_AIBrakeZone>()->targetSpeed, 15.0f);
  EXPECT_FLOAT_EQ(zone.getComponent<NWH_AIBrakeZone>()->distance, 25.0f);
  EXPECT_TRUE(zone.getComponent<BoxCollider>()->isTrigger());
  EXPECT_EQ(zone.layer, kIgnoreRaycastLayer);

  ASSERT_EQ(built.speedBoosts.size(), 1u);
  EXPECT_FLOAT_EQ(built.speedBoosts[0]->speedBoostDurationInSec, 2.5f);
  EXPECT_TRUE(built.speedBoosts[0]->gameObject().getComponent<BoxCollider>()->isTrigger());
  EXPECT_EQ(built.steeringBoosts.size(), 2u);
  // Warnings give the zero-based position in the layout, not in the built list: the third point is
  // "waypoint 2" and the second box "brake zone 1".
  EXPECT_TRUE(log.contains(LogLevel::Warning, "waypoint 2"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "brake zone 1"));
}
