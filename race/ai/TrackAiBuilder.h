#pragma once
// Places a track's AI data: the waypoints along its centre line under a waypoints container, the brake
// zones (box triggers) under a brake-zones container, and the opponent's speed and steering boosts.
// The track builder calls it once per level while it builds the scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "race/ai/AiLevelTuning.h"

class NWH_AIWaypointsContainer;
class NWH_AIBrakeZonesContainer;
class NWH_SpeedBoost;
class NWH_SteeringBoost;

namespace ai {

struct TrackPoint {
  engine::Vec3 position{0.0f};
  float targetSpeed = 100.0f;  // approach speed of this waypoint
  float radius = 30.0f;        // passing radius
};

// A box trigger placed on the track, turned about y.
struct ZoneBox {
  engine::Vec3 position{0.0f};
  float yawDegrees = 0.0f;
  engine::Vec3 size{16.0f, 6.0f, 4.0f};
};

struct BrakeZonePlacement {
  ZoneBox box;
  float speed = 50.0f;  // five times the target speed the driver slows to
  float distance = 30.0f;
};

struct SpeedBoostPlacement {
  ZoneBox box;
  float durationSec = 3.0f;
};

struct TrackAiLayout {
  std::vector<TrackPoint> centreLine;  // in driving order; the driver wraps from the last to the first
  std::vector<BrakeZonePlacement> brakeZones;
  std::vector<SpeedBoostPlacement> speedBoosts;
  // In pairs along the track: the first raises the steering rate, the second takes it back.
  std::vector<ZoneBox> steeringBoosts;
  std::optional<OpponentTuning> tuning;  // carried by the waypoints container's object, for its driver
};

struct TrackAiObjects {
  engine::Ref<NWH_AIWaypointsContainer> waypoints;
  engine::Ref<NWH_AIBrakeZonesContainer> brakeZones;
  std::vector<engine::Ref<NWH_SpeedBoost>> speedBoosts;
  std::vector<engine::Ref<NWH_SteeringBoost>> steeringBoosts;
};

// Builds everything under `parent` (or at the scene root). Entries with non-finite positions or
// unusable sizes are logged and left out; a radius or speed that is not positive keeps its default.
TrackAiObjects buildTrackAi(const TrackAiLayout& layout, engine::Transform* parent = nullptr);

}  // namespace ai
