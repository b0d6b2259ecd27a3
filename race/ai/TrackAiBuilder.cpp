/*
 * Turns a layout into scene objects under one "Track AI" object and returns references to the
 * components made. The waypoint, brake-zone and boost builders run in turn, and each tests an
 * entry before creating anything, so a rejected entry leaves no empty object behind. Objects are
 * numbered by what was built, while log messages give the index in the layout, so the two can
 * differ.
 */
#include "race/ai/TrackAiBuilder.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "race/ai/AiLevelTuning.h"
#include "race/ai/NWH_AIBrakeZone.h"
#include "race/ai/NWH_AIBrakeZonesContainer.h"
#include "race/ai/NWH_AIWaypointsContainer.h"
#include "race/ai/NWH_SpeedBoost.h"
#include "race/ai/NWH_SteeringBoost.h"
#include "race/ai/NWH_Waypoint.h"

using namespace engine;

namespace ai {
namespace {

// The finite tests are needed beside the size comparisons, because an infinite size would pass ">
// 0". A flat box such as 16 x 0 x 4 is refused.
bool usable(const ZoneBox& b) {
  return isFinite(b.position) && std::isfinite(b.yawDegrees) && isFinite(b.size) && b.size.x > 0.0f &&
         b.size.y > 0.0f && b.size.z > 0.0f;
}

// Zero, negative, infinite and NaN values all give the fallback. The index is used only in the
// message.
float positiveOr(float v, float fallback, const char* what, std::size_t index) {
  if (std::isfinite(v) && v > 0.0f) return v;
  Log::warning(fmt::format("Track AI: {} {} is {}; using {}", what, index, v, fallback));
  return fallback;
}

// A box trigger out of the obstacle rays' way, so the driver never swerves round a zone.
GameObject& makeZone(const std::string& name, const ZoneBox& b, Transform& parent) {
  GameObject& o = createObject(name, &parent);
  o.transform().setPosition(b.position);
  o.transform().setRotation(euler(0.0f, b.yawDegrees, 0.0f));
  o.layer = kIgnoreRaycastLayer;
  auto* box = o.addComponent<BoxCollider>();
  box->setSize(b.size);
  // As a trigger the box reports contacts without blocking the trucks that drive through it.
  box->setTrigger(true);
  return o;
}

void buildWaypoints(const TrackAiLayout& layout, Transform& parent, TrackAiObjects& out) {
  GameObject& holder = createObject("AI Waypoints", &parent);
  int n = 0;
  for (std::size_t i = 0; i < layout.centreLine.size(); ++i) {
    const TrackPoint& p = layout.centreLine[i];
    if (!isFinite(p.position)) {
      Log::warning(fmt::format("Track AI: waypoint {} has no usable position; left out", i));
      continue;
    }
    // The counter n moves on only for waypoints that are built: if entry 1 of three is rejected,
    // entry 2 becomes "Waypoint 1".
    GameObject& o = createObject(fmt::format("Waypoint {}", n++), &holder.transform());
    o.transform().setPosition(p.position);
    auto* w = o.addComponent<NWH_Waypoint>();
    w->targetSpeed = positiveOr(p.targetSpeed, 100.0f, "waypoint target speed", i);
    w->radius = positiveOr(p.radius, 30.0f, "waypoint radius", i);
  }
  // A layout without tuning gets no AiLevelTuning component at all, not one with default values.
  if (layout.tuning) holder.addComponent<AiLevelTuning>()->values = *layout.tuning;
  // Sits on the waypoints' parent because collectWaypoints searches from its own object downwards.
  // The call has to follow the loop, or the list would miss waypoints not yet created.
  auto* container = holder.addComponent<NWH_AIWaypointsContainer>();
  // Filled now as well, so drivers woken with the track see the list before the container starts.
  container->collectWaypoints();
  out.waypoints = Ref<NWH_AIWaypointsContainer>(container);
}

void buildBrakeZones(const TrackAiLayout& layout, Transform& parent, TrackAiObjects& out) {
  GameObject& holder = createObject("AI Brake Zones", &parent);
  // Added before the loop, unlike the waypoints container, because the loop fills its list
  // directly and takes each zone's number from the list's size.
  auto* container = holder.addComponent<NWH_AIBrakeZonesContainer>();
  for (std::size_t i = 0; i < layout.brakeZones.size(); ++i) {
    const BrakeZonePlacement& p = layout.brakeZones[i];
    if (!usable(p.box)) {
      Log::warning(fmt::format("Track AI: brake zone {} has no usable box; left out", i));
      continue;
    }
    GameObject& o = makeZone(fmt::format("Brake Zone {}", container->brakeZones.size()), p.box, holder.transform());
    auto* zone = o.addComponent<NWH_AIBrakeZone>();
    zone->speed = positiveOr(p.speed, 50.0f, "brake zone speed", i);
    zone->distance = positiveOr(p.distance, 30.0f, "brake zone distance", i);
    container->brakeZones.emplace_back(&o.transform());
  }
  out.brakeZones = Ref<NWH_AIBrakeZonesContainer>(container);
}

// One loop serves both kinds of boost. The setup object supplies the two steps that differ: box()
// finds the ZoneBox in a list entry, and apply() copies the entry's settings to the new component.
// A new kind of boost needs only its own setup type with these two methods.
template <class Boost, class Placement, class Setup>
void buildBoosts(const std::vector<Placement>& list, const char* name, Transform& parent,
                 std::vector<Ref<Boost>>& out, Setup setup) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ZoneBox& box = setup.box(list[i]);
    if (!usable(box)) {
      Log::warning(fmt::format("Track AI: {} {} has no usable box; left out", name, i));
      continue;
    }
    // The size of out is read before the new boost is appended, so numbering starts at 0 and has
    // no gaps.
    GameObject& o = makeZone(fmt::format("{} {}", name, out.size()), box, parent);
    auto* boost = o.addComponent<Boost>();
    setup.apply(*boost, list[i]);
    out.emplace_back(boost);
  }
}

struct SpeedBoostSetup {
  const ZoneBox& box(const SpeedBoostPlacement& p) const { return p.box; }
  void apply(NWH_SpeedBoost& b, const SpeedBoostPlacement& p) const {
    // Zero is allowed here, unlike for speeds and radii. A negative or non-finite duration becomes
    // 0 without a log message.
    b.speedBoostDurationInSec = std::isfinite(p.durationSec) && p.durationSec >= 0.0f ? p.durationSec : 0.0f;
  }
};
// The list entries are plain boxes with no settings of their own, so apply() has nothing to copy.
struct SteeringBoostSetup {
  const ZoneBox& box(const ZoneBox& b) const { return b; }
  void apply(NWH_SteeringBoost&, const ZoneBox&) const {}
};

}  // namespace

TrackAiObjects buildTrackAi(const TrackAiLayout& layout, Transform* parent) {
  TrackAiObjects out;
  GameObject& root = createObject("Track AI", parent);
  buildWaypoints(layout, root.transform(), out);
  buildBrakeZones(layout, root.transform(), out);
  buildBoosts<NWH_SpeedBoost>(layout.speedBoosts, "Speed Boost", root.transform(), out.speedBoosts, SpeedBoostSetup{});
  // Counts layout entries before unusable boxes are left out. An odd count only warns: with three
  // entries, the third zone is still built.
  if (layout.steeringBoosts.size() % 2 != 0)
    Log::warning("Track AI: steering boosts come in pairs; the last one has no end zone");
  buildBoosts<NWH_SteeringBoost>(layout.steeringBoosts, "Steering Boost", root.transform(), out.steeringBoosts,
                                 SteeringBoostSetup{});
  return out;
}

}  // namespace ai
