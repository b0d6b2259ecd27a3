#pragma once
// Scenery that moves by itself: a texture that scrolls sideways and an object that spins.
#include "engine/core/Engine.h"

namespace engine {
class MeshRenderer;
}

class MoveTexture : public engine::Behaviour {
 public:
  float scrollSpeed = 0.5f;  // texture widths per second

  void onStart() override;
  void onFrame() override;

 private:
  engine::Ref<engine::MeshRenderer> rend;
};

class SimpleRotator : public engine::Behaviour {
 public:
  bool shouldRotate = false;
  engine::Vec3 angleRot{0.0f};  // degrees per second about the object's own axes, before scaling
  float speedRot = 0.0f;

  void onFrame() override;
};
