#pragma once
// A level's track as data: its centre line and what stands along it. Distances are metres along the
// centre line from the start; lateral offsets are metres to the right of it.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content {

struct Hill {
  float at;      // distance of the crest
  float height;  // metres (negative: a dip)
  float length;  // metres from foot to foot
};

struct Ramp {
  float at;
  float length = 10.0f;
  float height = 2.2f;
  float width = 0.0f;  // 0: the road's width
  float lateral = 0.0f;
};

enum class Surface { Sand, Mud };

struct Patch {
  Surface surface;
  float from, to;
  float lateral = 0.0f;
  float width = 0.0f;  // 0: the road's width
};

struct CoinRun {
  float from;
  int count = 5;
  float spacing = 5.0f;
  float lateral = 0.0f;
};

struct Boost {
  float at;
  bool steering = false;  // a steering boost instead of a speed boost
};

struct BrakeZone {
  float at;
  float targetSpeed;  // km/h the opponent slows to
};

// A prop beside the road that breaks when the player's truck hits it.
enum class PropKind { Crate, Barrel, Fence };
struct Prop {
  float at;
  float lateral;
  PropKind kind = PropKind::Crate;
};

// A camera moment: a slow-motion cut to the jump or the coin camera as the truck passes `at`, or one
// of the truck's own action cameras from `at` until `until`.
enum class Shot { Jump, Coin, Top, Down, Suspension };
struct CameraShot {
  float at;
  Shot shot;
  float until = 0.0f;
};

struct TrackRecipe {
  std::string name;
  std::vector<engine::Vec2> path;  // control points (x, z), level-local
  float roadWidth = 14.0f;
  float bumpHeight = 0.25f;  // small rolling bumps all along
  float bumpLength = 18.0f;
  std::vector<Hill> hills;
  std::vector<Ramp> ramps;
  std::vector<Patch> patches;
  std::vector<CoinRun> coins;
  std::vector<float> fireworks;
  std::vector<Boost> boosts;
  std::vector<BrakeZone> brakes;
  std::vector<Prop> props;
  std::vector<CameraShot> shots;
  // The intro shows the monster truck rolling off its transporter before the race.
  bool introTruck = false;
  // The track is laid out for its zones: mud that holds the player's truck, ramp jumps in slow motion,
  // boundary strips, props and camera moments. A track tuned without them (its mud across the whole
  // road, its ramps where a slow-motion jump would land badly) leaves them out until it is retuned.
  bool zones = false;
  float waypointSpeed = 100.0f;  // km/h approach speed of ordinary waypoints
  // The opponent on this level: its speed limit between boosts (km/h), the sideways grip it trusts
  // in bends (m/s²: how fast it takes each one), its speed onto ramps (km/h), and how long each of
  // its speed boosts lasts (s).
  float opponentTopSpeed = 80.0f;
  float opponentCornerGrip = 14.0f;
  float opponentJumpSpeed = 70.0f;
  float opponentBoostSeconds = 3.0f;
  engine::Vec4 roadColor{0.55f, 0.42f, 0.30f, 1.0f};
  engine::Vec4 wallColor{0.45f, 0.40f, 0.36f, 1.0f};
};

}  // namespace content
