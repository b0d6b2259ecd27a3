#pragma once
// Turns its object around a target by mouse or finger drags and, when zooming is on, moves it in and
// out with the scroll wheel or a two-finger pinch. Pitch can be locked for a horizontal-only orbit, yaw
// for a vertical-only one. Drags read real time, so they work while the game is paused.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class OrbitCamera : public Behaviour {
 public:
  Ref<Transform> target;
  float distance = 10.0f;
  float minDistance = 3.0f;
  float maxDistance = 20.0f;

  // The three switches menus set.
  bool zoomEnabled = false;
  bool lockPitch = true;  // rotation only about the vertical axis
  bool lockYaw = false;   // rotation only up and down

  float degreesPerPixel = 0.25f;
  float minPitch = -10.0f;
  float maxPitch = 80.0f;
  float zoomPerScroll = 1.0f;       // metres per wheel notch
  float zoomPerPinchPixel = 0.02f;  // metres per pixel of change in finger spread
  float smoothing = 0.1f;           // seconds to settle on a new angle or distance; 0 follows at once
  bool ignoreTimeScale = true;

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Where the orbit is heading (the smoothed angles follow these).
  float targetYaw() const { return wantYaw_; }
  float targetPitch() const { return wantPitch_; }
  void setAngles(float yawDeg, float pitchDeg);

  // Applies this frame's drag and zoom and places the camera; onFrame does this with the frame's step.
  void update(float dt);

  void onStart() override;
  void onFrame() override;

 private:
  void readPointer();
  void place();

  float yaw_ = 0.0f, pitch_ = 20.0f, wantYaw_ = 0.0f, wantPitch_ = 20.0f, wantDistance_ = 10.0f;
  Vec2 last_{0.0f};
  bool dragging_ = false;
  float placedDistance_ = 10.0f;  // distance as last placed, to notice a write from outside
  float lastSpread_ = -1.0f;  // finger spread of the previous pinch frame; below 0: none
};

}  // namespace engine
