/*
 * Combines the groups from an object up to its root: alphas multiply, and one group that forbids
 * input forbids it for the branch.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void CanvasGroup::setTint(Vec4 rgba) {
  if (!isFinite(rgba.a)) {
    Log::warning("CanvasGroup: ignoring an alpha that is not a number on " + gameObject().name);
    return;
  }
  alpha = clamp01(rgba.a);
}

void CanvasGroup::Effect::add(const CanvasGroup& g) {
  // Alpha is a public field, so it is checked again here; 0.5 inside 0.5 gives 0.25.
  alpha *= isFinite(g.alpha) ? clamp01(g.alpha) : 1.0f;
  interactable = interactable && g.interactable;
  blocksRaycasts = blocksRaycasts && g.blocksRaycasts;
}

CanvasGroup::Effect CanvasGroup::above(const GameObject& object) {
  Effect e;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) e.add(*g);
  return e;
}

}  // namespace engine
