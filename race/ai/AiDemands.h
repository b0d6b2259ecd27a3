#pragma once
// The driver's demand arithmetic, free of the scene: each navigation mode's throttle and brake, the
// turn penalty, the common tail and the steering feed. Bad scene values (a zero or NaN divisor) give
// a demand of 0, never NaN.
namespace ai {

struct Demands {
  float steer = 0.0f;
  float throttle = 0.0f;
  float brake = 0.0f;
  float handbrake = 0.0f;
};

// The agent's local x turned into a steering demand: clamped, and snapped to full lock beyond 0.4.
float agentSteer(float localX);
// For a way that lies behind: full lock, the way the turn goes. `side` is the side of a turn already
// under way (+1 right, -1 left, 0 none yet); it holds, or a way dead behind would flip from side to
// side with each wobble and the truck never come about. A new turn goes where the rays push (`rayInput`,
// away from the nearer wall), and with nothing near towards the way's side. Returns the side, which
// is the steering.
float behindSteer(float localX, float side, float rayInput);

// 1 up to nine tenths of maximumSpeed (and backwards), falling to 0 at it; 0 for a maximumSpeed that
// is not positive.
float speedLimiter(float speed, float maximumSpeed);

// All demands 0 but the handbrake.
Demands stopped();

// Waypoint approach: inside the approach zone (d < radius x speed / 30) it trades throttle for brake
// by how far the speed is above the waypoint's target speed.
void approachWaypoint(Demands& out, float speed, float limiter, float distance, float radius, float targetSpeed);
void chaseTarget(Demands& out, float limiter);
// Follows at stopFollowDistance: closer than five sixths of it the throttle goes negative and the
// brake rises. A stopFollowDistance that is not positive gives no throttle and no brake.
void followTarget(Demands& out, float limiter, float distance, float stopFollowDistance);
// Follow mode's dead band: small throttle and brake demands become 0.
void followDeadBand(Demands& out);
// Fast turns lose throttle and gain brake by a third of the steering.
void turnPenalty(Demands& out, float speed, float steer);

struct Tail {
  float speed = 0.0f;
  float steer = 0.0f;  // the agent's steering s
  float rayInput = 0.0f;
  bool ignoreWaypointNow = false;
  bool reversing = false;
  bool inBrakeZone = false;  // within a zone's distance and faster than its target speed
  bool turningRound = false;  // the way on lies behind the truck
};

// The speed a truck turns round at: slow enough that full lock brings it about within the road, and
// gently into the wall where the road is too narrow, from which it backs out: a three-point turn.
inline constexpr float kTurnRoundSpeed = 4.0f;
// Brake zone, brake over throttle, steering mix, clamps, and the reversing and low-speed rules.
// Backing out steers the other way, so the nose swings towards where the truck wants to go. Turning
// round, the truck slows to kTurnRoundSpeed and holds its lock whatever the rays say.
void commonTail(Demands& out, const Tail& tail);

// The steering fed to the vehicle: eased towards the demand at 20 per second, or the demand itself.
float feedSteering(float current, float demand, float dt, bool smoothed);
// Any non-finite demand becomes 0 before it reaches the vehicle.
float finiteOrZero(float v);

}  // namespace ai
