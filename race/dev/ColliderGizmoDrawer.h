#pragma once
// A development aid: draws a solid box over its object, in its object's space, so that an invisible
// box-shaped collider can be seen while laying out a scene. It draws nothing in play.
#include "engine/core/Engine.h"

class ColliderGizmoDrawer : public engine::Behaviour {
 public:
  // As the scene gives it: 0..255 per component, not scaled down to 0..1.
  engine::Vec4 gizmoColor{255.0f, 220.0f, 0.0f, 150.0f};

  void onEditorDraw() override;
};
