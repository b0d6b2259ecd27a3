#pragma once
// Track triggers that cut to a camera of the race manager in slow motion for a moment.
#include "engine/core/Engine.h"

class SlowMotionCamera : public engine::Behaviour {
 public:
  float slowMoTime = 1.0f;
  void onTriggerEnter(engine::Collider& other) override;
  engine::Routine BackToNormalCam(float seconds);

 protected:
  virtual engine::Ref<engine::GameObject> camera() const = 0;
  virtual float slowScale() const = 0;
};

// Cuts to the jump camera at time scale 0.4.
class CameraViewChanger : public SlowMotionCamera {
 protected:
  engine::Ref<engine::GameObject> camera() const override;
  float slowScale() const override { return 0.4f; }
};

// Cuts to the coin camera at time scale 0.7.
class CoinCameraChanger : public SlowMotionCamera {
 protected:
  engine::Ref<engine::GameObject> camera() const override;
  float slowScale() const override { return 0.7f; }
};
