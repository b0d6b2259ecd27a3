/*
 * Steps a loading bar from a coroutine, one update per frame, until the load reports that it is
 * done.
 */
#include "frontend/ProgressBarLoad.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

std::string percentText(float shown) { return std::to_string(roundToInt(shown * 100.0f)) + " %"; }

bool barIsFull(float shown) {
  // Near 1 the tolerance is about 0.000001, so 0.9999995 counts as full and 0.9999 does not.
  float tolerance = std::max(0.000001f * std::max(std::abs(shown), 1.0f), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::abs(1.0f - shown) < tolerance;
}

Routine progressBarLoad(ProgressBar bar, SceneTarget target) {
  co_await Seconds(0.1);
  float local = 0.0f, localTarget = 0.0f;
  // Without a host float the value lives in the coroutine's own frame; a host float must outlive
  // the routine.
  float& shown = bar.currentValue ? *bar.currentValue : local;
  float& goal = bar.targetValue ? *bar.targetValue : localTarget;
  shown = 0.0f;
  goal = 0.0f;
  if (bar.image) bar.image->setFillAmount(0.0f);
  auto op = target.name.empty() ? SceneManager::loadSceneAsync(target.buildIndex) : SceneManager::loadSceneAsync(target.name);
  if (!op) co_return;
  op->allowActivation = false;
  for (;;) {
    if (op->isDone()) co_return;
    // Progress 0.9 maps to a full bar, and 0.45 to half.
    goal = op->progress() / 0.9f;
    shown = moveTowards(shown, goal, bar.speed * Time::deltaTime());
    if (bar.text) bar.text->text = percentText(shown);
    if (bar.image) bar.image->setFillAmount(shown);
    if (barIsFull(shown)) op->allowActivation = true;
    co_await NextFrame();
  }
}
