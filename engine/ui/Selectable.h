#pragma once
// The shared part of buttons, sliders and input fields: the interactable switch and the colour tint
// of the graphic they show for each state.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

struct ColorBlock {
  Vec4 normalColor{1.0f};
  Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour, public PointerTarget {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  ColorBlock colors;
  // The graphic tinted by state; the first graphic on the object when left unset.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Interactable, enabled, active, and allowed by the canvas groups above.
  bool isInteractable() const;
  State state() const;
  // Held down by the pointer right now (on-screen pedals read this).
  bool isPressed() const { return pressed_; }

  // Brings the target graphic's tint up to date (the UI system calls it every frame).
  void refreshTint();

  bool acceptsPress() const override { return isInteractable(); }
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onPointerCancel() override;

  void onWake() override;
  void onEnable() override { refreshTint(); }
  void onDisable() override;

 private:
  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine
