#pragma once
// Fades and locks a whole branch of the UI at once.
#include "engine/core/Component.h"
#include "engine/core/Tintable.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component, public Tintable {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  Vec4 tint() const override { return {1.0f, 1.0f, 1.0f, alpha}; }
  void setTint(Vec4 rgba) override;

  // What the groups on an object and its ancestors allow together.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void add(const CanvasGroup& g);
  };
  static Effect above(const GameObject& object);
};

}  // namespace engine
