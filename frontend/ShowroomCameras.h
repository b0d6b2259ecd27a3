#pragma once
// The showroom's cameras: a virtual camera stepped between fixed positions by two buttons, a camera
// that circles its target slowly and turns with the player's drags, and the switch that keeps a
// virtual camera live while the panels it serves are shown.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

class GaragePosController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> PlayerPosArr;
  engine::Ref<engine::VirtualCamera> mainVCam;

  void onStart() override { index = 0; }
  void MoveRight();
  void MoveLeft();
  int position() const { return index; }

 private:
  // Steps with `next` until a position the scene has; stays put when it has none.
  void move(int (*next)(int));
  int index = 0;
};

class CameraMovement : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Transform> target;
  float distanceToTarget = 10.0f;

  void onFrame() override;

 private:
  engine::Vec3 viewportPoint() const;
  engine::Vec3 previousPosition{0.0f};
};

class PanelCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::VirtualCamera> vcam;
  std::vector<engine::Ref<engine::GameObject>> panels;

  void onFrame() override;
};
