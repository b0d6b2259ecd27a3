/*
 * Stateless functions that build a truck's driving demands. approachWaypoint, chaseTarget and
 * followTarget set the pedals, followDeadBand and turnPenalty adjust them, and commonTail sets the
 * steering, settles conflicts and clamps. Earlier functions may leave pedals outside 0 to 1, so
 * commonTail has to follow them.
 */
#include "race/ai/AiDemands.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

using engine::clamp01;

namespace ai {
namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

float agentSteer(float localX) {
  if (!std::isfinite(localX)) return 0.0f;
  const float x = std::clamp(localX, -1.0f, 1.0f);
  if (x > 0.4f) return 1.0f;
  if (x < -0.4f) return -1.0f;
  return x;
}

// Gives full lock whatever the input: a set side wins, then the rays, then the side the target is
// on, with right as the fallback.
float behindSteer(float localX, float side, float rayInput) {
  if (side != 0.0f) return side > 0.0f ? 1.0f : -1.0f;
  if (std::isfinite(rayInput) && rayInput != 0.0f) return rayInput > 0.0f ? 1.0f : -1.0f;
  return std::isfinite(localX) && localX < 0.0f ? -1.0f : 1.0f;
}

float speedLimiter(float speed, float maximumSpeed) {
  if (!(maximumSpeed > 0.0f) || !std::isfinite(speed)) return 0.0f;
  // Stays at 1 up to 90 percent of the maximum, then fades to 0: a speed of 95 with a maximum of
  // 100 gives 0.5.
  return clamp01(lerp(10.0f, 0.0f, clamp01(speed / maximumSpeed)));
}

Demands stopped() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

void approachWaypoint(Demands& out, float speed, float limiter, float distance, float radius, float targetSpeed) {
  // The braking distance grows with speed: a radius of 10 at speed 60 starts braking within 20.
  const bool near = distance < radius * speed / 30.0f;
  out.throttle = limiter * (near ? clamp01(targetSpeed - speed) : 1.0f);
  out.brake = near ? clamp01(speed - targetSpeed) : 0.0f;
  out.handbrake = 0.0f;
}

void chaseTarget(Demands& out, float limiter) {
  out.throttle = limiter;
  out.brake = 0.0f;
  out.handbrake = 0.0f;
}

void followTarget(Demands& out, float limiter, float distance, float stopFollowDistance) {
  out.handbrake = 0.0f;
  if (!(stopFollowDistance > 0.0f) || !std::isfinite(distance)) {
    out.throttle = 0.0f;
    out.brake = 0.0f;
    return;
  }
  const float t = clamp01(distance / stopFollowDistance);
  // At half the stop distance this gives throttle -2 and brake 2.5 with a limiter of 1, which
  // commonTail clamps to 0 and 1.
  out.throttle = lerp(-5.0f, 1.0f, t) * limiter;
  out.brake = lerp(5.0f, 0.0f, t);
}

void followDeadBand(Demands& out) {
  if (out.throttle < 0.05f) out.throttle = 0.0f;
  if (out.brake < 0.05f) out.brake = 0.0f;
}

void turnPenalty(Demands& out, float speed, float steer) {
  if (speed <= 30.0f) return;
  out.throttle -= std::fabs(steer) / 3.0f;
  // Full lock adds 0.33, which is above commonTail's 0.25 limit and so cuts the throttle entirely.
  out.brake += std::fabs(steer) / 3.0f;
}

void commonTail(Demands& out, const Tail& tail) {
  if (tail.inBrakeZone) {
    out.throttle = 0.0f;
    out.brake = 1.0f;
  }
  if (tail.turningRound) {
    out.throttle = std::min(out.throttle, clamp01(kTurnRoundSpeed - tail.speed));
    out.brake = std::max(out.brake, clamp01(tail.speed - kTurnRoundSpeed));
  }
  if (out.brake > 0.25f) out.throttle = 0.0f;
  // Turning round holds full lock: the rays would push it off the turn at the first wall it nears,
  // and it would crawl back down the road along that wall. Meeting the wall, it backs out instead.
  if (tail.turningRound)
    out.steer = tail.steer;
  else
    out.steer = tail.ignoreWaypointNow ? tail.rayInput : tail.steer + tail.rayInput;

  out.steer = std::clamp(finiteOrZero(out.steer), -1.0f, 1.0f);
  out.throttle = clamp01(finiteOrZero(out.throttle));
  out.brake = clamp01(finiteOrZero(out.brake));
  out.handbrake = clamp01(finiteOrZero(out.handbrake));

  // Comes after the clamps to override them. Steering flips because a truck rolling backwards
  // swings its nose the other way. The else keeps the low-speed handbrake swap from taking this
  // full brake away.
  if (tail.reversing) {
    out.steer = -out.steer;
    out.throttle = 0.0f;
    out.brake = 1.0f;
    out.handbrake = 0.0f;
  } else if (tail.speed < 5.0f && out.brake >= 0.5f) {
    out.brake = 0.0f;
    out.handbrake = 1.0f;
  }
}

float feedSteering(float current, float demand, float dt, bool smoothed) {
  if (!smoothed) return finiteOrZero(demand);
  // A 0.02 second step closes 40 percent of the gap; the clamp keeps steps over 0.05 from
  // overshooting the demand.
  return finiteOrZero(current + (demand - current) * clamp01(20.0f * dt));
}

}  // namespace ai
