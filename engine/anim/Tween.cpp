/*
 * Turns elapsed time into an eased blend of two values and writes it to the chosen property. Each
 * frame advance() adds the step, counts the runs that ended and raises their events, then apply()
 * writes the value for position(). Elapsed time and the run count are the shared state: position()
 * reads both, so they must be settled before apply().
 */
#include "engine/anim/Tween.h"

#include <cmath>

#include "engine/anim/StepTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Bounds the loop in advance(), which a zero duration with endless loops would otherwise never
// leave.
constexpr int kMaxRunsPerStep = 64;
// Scene values that are negative or not numbers count as 0.
float nonNegative(float v) { return v > 0.0f ? v : 0.0f; }
}  // namespace

void Tween::onEnable() {
  if (autoPlay && !complete_ && !playing_) play();
}

void Tween::onFrame() { advance(animationDelta(ignoreTimeScale)); }

void Tween::play() {
  if (complete_) return;  // a finished tween plays again only through restart()
  playing_ = true;
}

void Tween::pause() { playing_ = false; }

void Tween::restart() {
  elapsed_ = 0.0f;
  runs_ = 0;
  complete_ = false;
  playing_ = true;
  apply();
}

float Tween::position() const {
  const float run = elapsed_ - nonNegative(delay);
  const float t = duration > 0.0f ? run / duration : (run >= 0.0f ? 1.0f : 0.0f);
  bool backwards = loopType == LoopType::Yoyo && runs_ % 2 == 1;
  float e = evaluate(ease, t);
  return backwards ? 1.0f - e : e;
}

void Tween::advance(float dt) {
  // The negated comparison turns away NaN as well as negative steps.
  if (!playing_ || !(dt >= 0.0f) || !std::isfinite(dt)) return;
  elapsed_ += dt;
  const float wait = nonNegative(delay);
  const float len = nonNegative(duration);
  for (int n = 0; elapsed_ >= wait + len && n < kMaxRunsPerStep; ++n) {
    ++runs_;
    if (loops >= 0 && runs_ >= std::max(loops, 1)) {
      // Ends exactly on the last run's end value.
      elapsed_ = wait + len;
      // position() reads the parity of runs_, so the last run is drawn under its own index. With
      // two Yoyo runs, runs_ drops from 2 to 1, the run counts as backwards, and the tween ends at
      // `from`.
      --runs_;
      apply();
      ++runs_;
      playing_ = false;
      complete_ = true;
      onStepComplete.invoke();
      onComplete.invoke();
      return;
    }
    // Later runs skip the delay, as the delay belongs to the start.
    elapsed_ -= len;
    // With delay 1 and duration 2, an elapsed 3.5 becomes 1.5, half a second into the next run.
    if (len <= 0.0f) elapsed_ = wait;
    onStepComplete.invoke();
    if (!playing_) return;  // paused or restarted by a listener
  }
  apply();
}

void Tween::collectTints() {
  // Targets are gathered once, on first use; children added later are not picked up, not even by
  // restart().
  if (tintsCollected_) return;
  tints_.collect(gameObject(), includeChildren);
  tintsCollected_ = true;
}

void Tween::apply() {
  const float p = position();
  const Vec4 v = from + (to - from) * p;
  const Vec3 v3{v.x, v.y, v.z};
  switch (property) {
    case TweenProperty::Position: transform().setPosition(v3); break;
    case TweenProperty::LocalPosition: transform().setLocalPosition(v3); break;
    case TweenProperty::Rotation: transform().setLocalEulerAngles(v3); break;
    case TweenProperty::Scale: transform().setLocalScale(v3); break;
    case TweenProperty::Value:
      if (setter) setter(v.x);
      break;
    case TweenProperty::Color:
      collectTints();
      tints_.setColor(v);
      break;
    case TweenProperty::Alpha:
      collectTints();
      tints_.setAlpha(v.x);
      break;
  }
}

}  // namespace engine
