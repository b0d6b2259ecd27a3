/*
 * Replays a tween with a pause between runs. Callers choose a slot with AssignComponent and a
 * pause with SetLoopDelay, then InitializeValues stores both with the tween and hooks its
 * completion. Each completion starts a routine that pauses the tween, waits and restarts it. The
 * slots are created in onStart, so initialising earlier is refused with an error.
 */
#include "race/demo/DOTweenHelper.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"

using namespace engine;

void DOTweenHelper::onStart() {
  // A negative count becomes 0, since the cast to size_t would turn it into a huge number.
  const int n = std::max(noOfAnimations, 0);
  dOTweenAnimations.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) dOTweenAnimations.push_back({{}, 0.0f});
}

void DOTweenHelper::AssignComponent(int id) { animId = id; }
void DOTweenHelper::SetLoopDelay(float delay) { loopDelay = delay; }
void DOTweenHelper::InitializeValues() { AssignmentOnStart(animId, loopDelay); }

bool DOTweenHelper::inRange(int id, const char* what) const {
  if (id >= 0 && id < static_cast<int>(dOTweenAnimations.size())) return true;
  Log::error(std::string("DOTweenHelper on '") + gameObject().name + "': " + what + " " + std::to_string(id) +
             " is not one of its " + std::to_string(dOTweenAnimations.size()) + " animations");
  return false;
}

void DOTweenHelper::AssignmentOnStart(int id, float delay) {
  if (!inRange(animId, "animation") || !inRange(id, "animation")) return;
  AnimationObject record = dOTweenAnimations[static_cast<std::size_t>(animId)];
  auto* tween = gameObject().getComponent<Tween>();
  record.dOTweenAnimComponent = tween ? Ref<Tween>(tween) : Ref<Tween>();
  record.loopDelay = delay;
  // Reads animId when the tween completes, not when this is bound, so the slot assigned last is
  // the one used.
  if (tween) tween->onComplete.bind(*this, [this] { OnCompleteDelayLoopEvent(animId); });
  dOTweenAnimations[static_cast<std::size_t>(id)] = record;
}

void DOTweenHelper::OnCompleteDelayLoopEvent(int id) { delayRoutine = startRoutine(C_OnCompleteDelayLoopEvent(id)); }

Routine DOTweenHelper::C_OnCompleteDelayLoopEvent(int id) {
  co_await Seconds(0.1f);
  if (!inRange(id, "completed animation")) co_return;
  Ref<Tween> tween = dOTweenAnimations[static_cast<std::size_t>(id)].dOTweenAnimComponent;
  if (tween) tween->pause();
  // Adds to the 0.1 s above: a loopDelay of 2 restarts the tween about 2.1 s after it completed.
  // The tween is tested again afterwards because it can be destroyed during the wait.
  co_await Seconds(dOTweenAnimations[static_cast<std::size_t>(id)].loopDelay);
  if (tween) tween->restart();
}
