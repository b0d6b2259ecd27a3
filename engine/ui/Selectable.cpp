/*
 * Pointer handlers and the interactable switch change a few flags, then call refreshTint, which
 * works out the state afresh and gives the matching colour to the target graphic. The state itself
 * is not stored, so a change in a canvas group above shows at the next refresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  // Without this a widget switched off while held would look pressed when switched on again.
  if (!on) pressed_ = false;
  refreshTint();
}

bool Selectable::isInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::above(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
  if (!isInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::refreshTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Vec4 c = colors.normalColor;
  switch (state()) {
    case State::Normal: break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  // A multiplier that is not finite counts as 1. The product is clamped because a multiplier of 2
  // turns a channel of 0.78 into 1.56, which ends as 1.
  const float m = isFinite(colors.colorMultiplier) ? colors.colorMultiplier : 1.0f;
  g->setStateTint(glm::clamp(c * m, Vec4(0.0f), Vec4(1.0f)));
}

void Selectable::onWake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().getComponent<Graphic>());
  refreshTint();
}

void Selectable::onDisable() {
  hovered_ = pressed_ = false;
  refreshTint();
}

void Selectable::onPointerEnter() {
  hovered_ = true;
  refreshTint();
}
void Selectable::onPointerExit() {
  hovered_ = false;
  refreshTint();
}
void Selectable::onPointerDown(const PointerEvent&) {
  pressed_ = true;
  refreshTint();
}
void Selectable::onPointerUp(const PointerEvent&) {
  pressed_ = false;
  refreshTint();
}
void Selectable::onPointerCancel() {
  pressed_ = false;
  refreshTint();
}

}  // namespace engine
